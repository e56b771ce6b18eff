# The user interface's own tests, run in ui/ with its installed packages: the logic and component
# tests under Vitest, the lint and layout checks, and the frame in Debian's chromium against the
# page the executable embeds.
find_program(QM_NPX npx REQUIRED)
find_program(QM_NODE node REQUIRED)

# Vitest in three entries that ctest runs side by side: the logic tests, and the component tests
# in two shards. Each runs on one worker; ctest spreads them over the machine.
add_test(NAME ui.vitest.logic COMMAND ${QM_NPX} --no-install vitest run --project logic --maxWorkers=1
         WORKING_DIRECTORY ${QM_ROOT}/ui)
foreach(shard 1 2)
  add_test(NAME ui.vitest.components.${shard}
           COMMAND ${QM_NPX} --no-install vitest run --project components --shard=${shard}/2 --maxWorkers=1
           WORKING_DIRECTORY ${QM_ROOT}/ui)
endforeach()
# A minute each: started early, they end beside the native tests.
set_tests_properties(ui.vitest.logic ui.vitest.components.1 ui.vitest.components.2 PROPERTIES COST 100)

# The records and the command table the page is written against are what the native declarations
# give (quillmarrow-page-contract write ui brings them up to date).
add_test(NAME ui.contract COMMAND quillmarrow-page-contract check ${QM_ROOT}/ui)

# The lint rules and the layout prettier writes, both as the developer runs them.
find_program(QM_NPM npm REQUIRED)
add_test(NAME ui.lint COMMAND sh -c "${QM_NPM} run --silent lint && ${QM_NPM} run --silent format:check"
         WORKING_DIRECTORY ${QM_ROOT}/ui)
# About a minute: started early, as the Vitest entries.
set_tests_properties(ui.lint PROPERTIES COST 100)

# The page of the last native build when it is newer than the page's sources, else a fresh build.
add_test(NAME ui.browser COMMAND ${QM_NODE} tests/browser/run.mjs WORKING_DIRECTORY ${QM_ROOT}/ui)
# The longest single test: a high cost makes ctest start it first even without timings of an
# earlier run, as on a fresh clone, so it does not run alone at the end.
set_tests_properties(ui.browser PROPERTIES
  COST 1000
  TIMEOUT 900
  ENVIRONMENT "QM_UI_ARTIFACT_DIR=${CMAKE_BINARY_DIR}/test-artifacts/ui;QM_UI_DIST=${CMAKE_BINARY_DIR}/ui-dist")
