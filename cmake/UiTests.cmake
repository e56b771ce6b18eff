# The user interface's own tests, run in ui/ with its installed packages.
find_program(QM_NPX npx REQUIRED)

add_test(NAME ui.vitest COMMAND ${QM_NPX} --no-install vitest run WORKING_DIRECTORY ${QM_ROOT}/ui)
