# The user interface's own tests, run in ui/ with its installed packages: the logic and component
# tests under Vitest, and the frame in Debian's chromium against a fresh build of the page.
find_program(QM_NPX npx REQUIRED)
find_program(QM_NODE node REQUIRED)

add_test(NAME ui.vitest COMMAND ${QM_NPX} --no-install vitest run WORKING_DIRECTORY ${QM_ROOT}/ui)

add_test(NAME ui.browser COMMAND ${QM_NODE} tests/browser/run.mjs WORKING_DIRECTORY ${QM_ROOT}/ui)
set_tests_properties(ui.browser PROPERTIES
  TIMEOUT 900
  ENVIRONMENT "QM_UI_ARTIFACT_DIR=${CMAKE_BINARY_DIR}/test-artifacts/ui")
