# The user interface compiled into the executable: the Vite build of ui/, brotli-compressed into a
# generated C++ table. Only the quillmarrow executable depends on it, so building the core or the
# tests never runs the page's build. The platform layer carries the page half of the bridge, a
# small script of its own built from ui/src/native/pageBridge.

find_program(QM_NPM npm REQUIRED)
find_program(QM_NODE node REQUIRED)

add_executable(quillmarrow-embed-ui ${QM_ROOT}/tools/embed-ui/main.cpp)
target_link_libraries(quillmarrow-embed-ui PRIVATE PkgConfig::BROTLI)

set(QM_UI_DIR ${QM_ROOT}/ui)
set(QM_UI_OUT_DIR ${CMAKE_BINARY_DIR}/ui-dist)
file(GLOB_RECURSE QM_UI_INPUTS CONFIGURE_DEPENDS
  ${QM_UI_DIR}/src/*
  ${QM_UI_DIR}/public/*
  ${QM_UI_DIR}/scripts/*)
list(APPEND QM_UI_INPUTS
  ${QM_UI_DIR}/index.html
  ${QM_UI_DIR}/package.json
  ${QM_UI_DIR}/package-lock.json
  ${QM_UI_DIR}/tsconfig.json
  ${QM_UI_DIR}/vite.config.ts)

add_custom_command(
  OUTPUT ${QM_GENERATED}/embedded_ui_table.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_GENERATED}
  COMMAND ${CMAKE_COMMAND} -E env QM_UI_OUT_DIR=${QM_UI_OUT_DIR} ${QM_NPM} run --silent build
  COMMAND quillmarrow-embed-ui ${QM_UI_OUT_DIR} ${QM_GENERATED}/embedded_ui_table.cpp
  WORKING_DIRECTORY ${QM_UI_DIR}
  DEPENDS ${QM_UI_INPUTS} quillmarrow-embed-ui
  COMMENT "Building the user interface and embedding it"
  VERBATIM)

set(QM_EMBEDDED_UI_SOURCES ${QM_GENERATED}/embedded_ui_table.cpp)

# The page bridge: its TypeScript modules bundled into one classic script, embedded as a text that
# the shell installs in every page before the page's own script runs.
set(QM_PAGE_BRIDGE_JS ${CMAKE_BINARY_DIR}/page-bridge/page-bridge.js)
file(GLOB QM_PAGE_BRIDGE_INPUTS CONFIGURE_DEPENDS ${QM_UI_DIR}/src/native/pageBridge/*.ts)
list(FILTER QM_PAGE_BRIDGE_INPUTS EXCLUDE REGEX "\\.test\\.ts$")
add_custom_command(
  OUTPUT ${QM_GENERATED}/page_bridge_program.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_GENERATED}
  COMMAND ${QM_NODE} scripts/build-script.mjs src/native/pageBridge/installPageBridge.ts ${QM_PAGE_BRIDGE_JS}
          quillmarrowPageBridge
  COMMAND quillmarrow-embed-ui --page-bridge ${QM_PAGE_BRIDGE_JS} ${QM_GENERATED}/page_bridge_program.cpp
  WORKING_DIRECTORY ${QM_UI_DIR}
  DEPENDS ${QM_PAGE_BRIDGE_INPUTS} ${QM_UI_DIR}/src/native/bridge.ts ${QM_UI_DIR}/scripts/build-script.mjs
          ${QM_UI_DIR}/package-lock.json quillmarrow-embed-ui
  COMMENT "Building the page bridge and embedding it"
  VERBATIM)
target_sources(qm_platform PRIVATE ${QM_GENERATED}/page_bridge_program.cpp)
