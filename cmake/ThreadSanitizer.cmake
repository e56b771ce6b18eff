# The tests of the code that shares data between threads (the command lanes and the dispatcher, the
# blocking pool, the coach's event streams, the held texts) once more under ThreadSanitizer, in
# tests_threads_tsan against a copy of the core, the sample service and the test helpers built
# with it. ctest runs them as tsan.<Suite>.<Test>. The other sanitizers cannot share a program
# with it, so a build under QM_SANITIZE leaves it out.
if(QM_SANITIZE)
  return()
endif()

set(QM_TSAN_OPTIONS -fsanitize=thread -O1)

function(qm_tsan_copy target)
  cmake_parse_arguments(COPY "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${target}_tsan STATIC ${COPY_SOURCES})
  get_target_property(includes ${target} INCLUDE_DIRECTORIES)
  target_include_directories(${target}_tsan PUBLIC ${includes})
  target_compile_options(${target}_tsan PRIVATE ${QM_TSAN_OPTIONS})
  target_link_libraries(${target}_tsan PUBLIC ${COPY_LINKS})
endfunction()

qm_tsan_copy(quillmarrow_core SOURCES ${QM_CORE_SOURCES} ${QM_ROOT}/src/platform/held_texts.cpp
             LINKS Threads::Threads nlohmann_json::nlohmann_json PkgConfig::CURL PkgConfig::ARCHIVE
                   PkgConfig::CRYPTO PkgConfig::BROTLI PkgConfig::ICU PkgConfig::RE2 bz2)
qm_tsan_copy(fake_service SOURCES ${QM_FAKE_SERVICE_SOURCES} LINKS quillmarrow_core_tsan PkgConfig::HTTPLIB)
qm_tsan_copy(test_support SOURCES ${QM_TEST_SUPPORT_SOURCES}
             LINKS quillmarrow_core_tsan fake_service_tsan GTest::gtest GTest::gmock)

add_executable(tests_threads_tsan
  ${QM_ROOT}/tests/lib/command_lanes_test.cpp ${QM_ROOT}/tests/lib/dispatcher_test.cpp
  ${QM_ROOT}/tests/lib/executors_test.cpp ${QM_ROOT}/tests/coach/coach_event_stream_test.cpp
  ${QM_ROOT}/tests/platform/held_texts_test.cpp)
target_compile_options(tests_threads_tsan PRIVATE ${QM_TSAN_OPTIONS})
target_link_options(tests_threads_tsan PRIVATE -fsanitize=thread)
target_link_libraries(tests_threads_tsan PRIVATE test_support_tsan GTest::gtest_main)
# Run without address-space randomisation: some kernels place the program where ThreadSanitizer's
# shadow memory must go, and it then stops before the first test.
set_target_properties(tests_threads_tsan PROPERTIES CROSSCOMPILING_EMULATOR "setarch;${CMAKE_SYSTEM_PROCESSOR};-R")
gtest_discover_tests(tests_threads_tsan TEST_PREFIX "tsan." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT
                       "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 suppressions=${QM_ROOT}/tests/thread_sanitizer_suppressions.txt")
