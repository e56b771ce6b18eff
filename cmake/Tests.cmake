include(GoogleTest)

# Installers of the app as built here, made once per build of it rather than in every test: one
# labelled with the build's own version and one with the next patch version, so an update from one
# to the other needs no second build of the app.
math(EXPR QM_NEXT_PATCH "${PROJECT_VERSION_PATCH} + 1")
set(QM_NEXT_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${QM_NEXT_PATCH})
set(QM_TEST_INSTALLER_DIR ${CMAKE_BINARY_DIR}/test-installers)
if(NOT QM_CORE_ONLY)
  file(GLOB_RECURSE QM_SHIPPED_RESOURCES CONFIGURE_DEPENDS ${QM_ROOT}/resources/*)
  file(GLOB QM_PACKAGING_FILES CONFIGURE_DEPENDS ${QM_ROOT}/packaging/*)
  set(QM_TEST_INSTALLERS "")
  foreach(version ${PROJECT_VERSION} ${QM_NEXT_VERSION})
    set(installer ${QM_TEST_INSTALLER_DIR}/Quillmarrow-Setup-${version}.run)
    add_custom_command(
      OUTPUT ${installer}
      COMMAND ${QM_ROOT}/scripts/package --build-dir ${CMAKE_BINARY_DIR} --version ${version} --output ${installer}
      DEPENDS quillmarrow quillmarrow-icons ${QM_ICON_FILES} ${QM_GENERATED}/${QM_APP_ID}.metainfo.xml
              ${QM_ROOT}/scripts/package ${QM_PACKAGING_FILES} ${QM_SHIPPED_RESOURCES}
      COMMENT "Packaging the built app as Quillmarrow ${version} for the install tests"
      VERBATIM)
    list(APPEND QM_TEST_INSTALLERS ${installer})
  endforeach()
  add_custom_target(test-installers DEPENDS ${QM_TEST_INSTALLERS})
endif()

# Shared test helpers (temporary folders, fixtures) for every test binary.
file(GLOB QM_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/tests/support/*.cpp)
add_library(test_support STATIC ${QM_TEST_SUPPORT_SOURCES})
set_property(SOURCE ${QM_ROOT}/tests/support/source_dir.cpp APPEND PROPERTY COMPILE_DEFINITIONS "QM_SOURCE_DIR=\"${QM_ROOT}\"")
set_property(SOURCE ${QM_ROOT}/tests/support/installer_packages.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "QM_TEST_INSTALLER_DIR=\"${QM_TEST_INSTALLER_DIR}\"" "QM_CURRENT_VERSION=\"${PROJECT_VERSION}\""
  "QM_NEXT_VERSION=\"${QM_NEXT_VERSION}\"")
target_include_directories(test_support PUBLIC ${QM_ROOT}/tests)
target_link_libraries(test_support PUBLIC quillmarrow_core fake_service GTest::gtest GTest::gmock)
# A build under the sanitizers ends each program with a leak check over its whole heap, which the
# tests that time how soon a process ends allow for.
if(QM_SANITIZE)
  target_compile_definitions(test_support PUBLIC QM_SANITIZED_BUILD)
endif()
# Every test program's main, which takes the locale from the environment as the app does.
add_library(test_main STATIC ${QM_ROOT}/tests/support/main/test_main.cpp)
target_link_libraries(test_main PUBLIC GTest::gtest GTest::gmock)

if(NOT QM_CORE_ONLY)
  # The app under WebDriver (the driver, its window, a user's home for it), shared by the
  # end-to-end tests and the benchmarks that drive the app.
  set(QM_E2E_DRIVER_SOURCES
    ${QM_ROOT}/tests/e2e/support/webdriver_client.cpp ${QM_ROOT}/tests/e2e/support/child_process.cpp
    ${QM_ROOT}/tests/e2e/support/app_window.cpp ${QM_ROOT}/tests/e2e/support/sample_home.cpp)
  add_library(e2e_driver STATIC ${QM_E2E_DRIVER_SOURCES})
  target_link_libraries(e2e_driver PUBLIC test_support PkgConfig::GTK)
endif()

# One test binary per folder below tests/, named tests_<folder>. Folders that exercise the
# platform layer (a real keyring, the real window) also link it; those and the installer's tests
# need the app, so a core-only build leaves them out.
set(QM_PLATFORM_TEST_FOLDERS platform e2e)
set(QM_APP_TEST_FOLDERS ${QM_PLATFORM_TEST_FOLDERS} packaging)
file(GLOB QM_TEST_FOLDERS LIST_DIRECTORIES true ${QM_ROOT}/tests/*)
foreach(folder ${QM_TEST_FOLDERS})
  get_filename_component(name ${folder} NAME)
  if(NOT IS_DIRECTORY ${folder} OR name STREQUAL "support" OR (QM_CORE_ONLY AND name IN_LIST QM_APP_TEST_FOLDERS))
    continue()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(REMOVE_ITEM sources ${QM_E2E_DRIVER_SOURCES})
  if(NOT sources)
    continue()
  endif()
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE test_support test_main)
  # The tests' own files drive the optimised core and do little work themselves; unoptimised they
  # compile in two thirds of the time, and they are most of the build.
  target_compile_options(tests_${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  # Unoptimised, GoogleTest's headers cost about as much as a test file's own code: the first program
  # precompiles them once and the others, built with the same flags, take its copy.
  if(NOT QM_TEST_HEADERS_OWNER)
    set(QM_TEST_HEADERS_OWNER tests_${name})
    target_precompile_headers(tests_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  else()
    target_precompile_headers(tests_${name} REUSE_FROM ${QM_TEST_HEADERS_OWNER})
  endif()
  if(name IN_LIST QM_PLATFORM_TEST_FOLDERS)
    target_link_libraries(tests_${name} PRIVATE qm_platform)
  endif()
  set(extra_properties "")
  if(name STREQUAL "platform" OR name STREQUAL "auth")
    # One keyring for the whole run: tests that store the session must not overlap.
    set(extra_properties PROPERTIES RESOURCE_LOCK keyring)
  elseif(name STREQUAL "e2e")
    target_link_libraries(tests_${name} PRIVATE e2e_driver)
    add_dependencies(tests_${name} quillmarrow quillmarrow-fake-service test-installers)
    # The app's windows as the X server holds them (class, icon, pixels), and keys pressed through it.
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xtst)
    target_link_libraries(tests_${name} PRIVATE PkgConfig::X11)
    # The app reads and stores the session in the same keyring; every wait is on the page, so the
    # rest of the suite may run beside them. They run one after another and take minutes in all,
    # so a high cost starts them first even on a fresh clone.
    set(extra_properties PROPERTIES RESOURCE_LOCK keyring TIMEOUT 600 COST 500)
  elseif(name STREQUAL "packaging")
    add_dependencies(tests_${name} quillmarrow quillmarrow-icons test-installers)
  endif()
  gtest_discover_tests(tests_${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 ${extra_properties})
endforeach()

# The groups that read and write numbers, names and local times run once more as on a German and
# a Turkish desktop (a decimal comma, an "i" without an ASCII upper case) in a time zone with
# daylight saving time.
foreach(locale de_DE tr_TR)
  foreach(folder presets lua readiness addon_scanner)
    add_test(NAME locale.${locale}.${folder} COMMAND tests_${folder} --gtest_brief=1)
    set_tests_properties(locale.${locale}.${folder} PROPERTIES ENVIRONMENT
                         "LC_ALL=;LANG=${locale}.UTF-8;TZ=Europe/Berlin")
  endforeach()
endforeach()

# The include rules of src/ (the layers and the feature edges the architecture notes' tables give,
# desktop headers only in the platform layer, no loop of feature folders), and the check itself on
# small made-up trees.
add_test(NAME layers.Check COMMAND ${QM_ROOT}/tools/check-layers/run ${QM_ROOT}/src ${QM_ROOT}/docs/architecture.md)
add_test(NAME layers.CheckFindsFaults COMMAND ${QM_ROOT}/tools/check-layers/test)
# Each layer's and feature's target sees only the headers of what it links (cmake/Layers.cmake).
add_test(NAME layers.BuildSeesOnlyWhatATargetLinks COMMAND ${QM_ROOT}/tools/check-layers/build-test ${CMAKE_BINARY_DIR})

# Every tracked C++ file is formatted as .clang-format says (scripts/check-format --fix formats them).
add_test(NAME format.Cpp COMMAND ${QM_ROOT}/scripts/check-format)

# Every tracked shell script passes shellcheck (scripts/check-shell).
add_test(NAME shell.Check COMMAND ${QM_ROOT}/scripts/check-shell)
