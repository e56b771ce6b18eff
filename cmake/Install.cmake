# `cmake --install build [--prefix DIR] [--strip]`: a user install into ~/.local unless a prefix is
# given. The app's own files go into one tree, {prefix}/lib/quillmarrow/{version} (the executable
# with its resources beside it); the tree's `activate` then makes it current and links it into the
# desktop (bin/quillmarrow, the menu entry, the hicolor icons, the AppStream record), as the
# installer of scripts/package does.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Where cmake --install puts Quillmarrow" FORCE)
endif()

set(QM_APP_ID com.tallowbrink.quillmarrow)
set(QM_APP_TREE lib/quillmarrow/${PROJECT_VERSION})
set(QM_ICON_SIZES 16 24 32 48 64 128 256)
# The page's own logo, the window's icon too.
set(QM_LOGO ${QM_ROOT}/ui/public/quill-logo-circle.png)

add_executable(quillmarrow-icon-sizes ${QM_ROOT}/tools/icon-sizes/main.cpp)
pkg_check_modules(PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
target_link_libraries(quillmarrow-icon-sizes PRIVATE PkgConfig::PIXBUF)

set(QM_ICON_DIR ${QM_GENERATED}/icons)
set(QM_ICON_FILES "")
foreach(size ${QM_ICON_SIZES})
  list(APPEND QM_ICON_FILES ${QM_ICON_DIR}/${size}x${size}/apps/quillmarrow.png)
endforeach()
add_custom_command(
  OUTPUT ${QM_ICON_FILES}
  COMMAND quillmarrow-icon-sizes ${QM_LOGO} ${QM_ICON_DIR} quillmarrow ${QM_ICON_SIZES}
  DEPENDS ${QM_LOGO} quillmarrow-icon-sizes
  COMMENT "Making the application icon's hicolor sizes"
  VERBATIM)
add_custom_target(quillmarrow-icons ALL DEPENDS ${QM_ICON_FILES})

# The version record: the AppStream release of this build.
string(TIMESTAMP QM_RELEASE_DATE "%Y-%m-%d" UTC)
set(QM_VERSION ${PROJECT_VERSION})
configure_file(${QM_ROOT}/packaging/${QM_APP_ID}.metainfo.xml.in ${QM_GENERATED}/${QM_APP_ID}.metainfo.xml @ONLY)

install(TARGETS quillmarrow DESTINATION ${QM_APP_TREE})
install(DIRECTORY ${QM_ROOT}/resources/ DESTINATION ${QM_APP_TREE}/resources)
install(DIRECTORY ${QM_ICON_DIR}/ DESTINATION ${QM_APP_TREE}/share/icons/hicolor)
install(FILES ${QM_ROOT}/packaging/${QM_APP_ID}.desktop DESTINATION ${QM_APP_TREE}/share/applications)
install(FILES ${QM_GENERATED}/${QM_APP_ID}.metainfo.xml DESTINATION ${QM_APP_TREE}/share/metainfo)
install(PROGRAMS ${QM_ROOT}/packaging/activate.sh DESTINATION ${QM_APP_TREE} RENAME activate)
install(PROGRAMS ${QM_ROOT}/packaging/uninstall.sh DESTINATION ${QM_APP_TREE} RENAME uninstall)
install(CODE "
  execute_process(
    COMMAND sh \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QM_APP_TREE}/activate\"
            \"\${CMAKE_INSTALL_PREFIX}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
    COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS \"Quillmarrow is installed: \${CMAKE_INSTALL_PREFIX}/bin/quillmarrow\")
")
