# The tests of the code that shares data between threads (the command lanes and the dispatcher, the
# blocking pool, the coach's event streams, the held texts) once more under ThreadSanitizer, in
# tests_threads_tsan; ctest runs them as tsan.<Suite>.<Test>. The sources of the core's targets
# whose code starts threads or shares state between them are compiled again with it, and their
# objects take the place of those targets' own in that program; the rest of the core, the sample
# service and the test helpers run as they are built, which keeps this second build to half the
# core. The other sanitizers cannot share a program with it, so a build under QM_SANITIZE leaves it
# out.
if(QM_SANITIZE)
  return()
endif()

set(QM_TSAN_TARGETS qm_app qm_model qm_common qm_auth qm_readiness qm_coach)
set(QM_TSAN_SOURCES ${QM_ROOT}/src/shell/held_texts.cpp)
foreach(target ${QM_TSAN_TARGETS})
  get_target_property(sources ${target} SOURCES)
  list(APPEND QM_TSAN_SOURCES ${sources})
endforeach()

add_executable(tests_threads_tsan
  ${QM_TSAN_SOURCES}
  ${QM_ROOT}/tests/app/command_lanes_test.cpp ${QM_ROOT}/tests/app/dispatcher_test.cpp
  ${QM_ROOT}/tests/app/executors_test.cpp ${QM_ROOT}/tests/coach/coach_event_stream_test.cpp
  ${QM_ROOT}/tests/shell/held_texts_test.cpp)
# Unoptimised: the tests are small and fast either way, and the compile takes a fifth less.
target_compile_options(tests_threads_tsan PRIVATE -fsanitize=thread -O0)
# Two units of its hundred-odd sources rather than one, so the longest compile of the build is
# not this program's alone.
set_target_properties(tests_threads_tsan PROPERTIES UNITY_BUILD_BATCH_SIZE 56)
target_link_options(tests_threads_tsan PRIVATE -fsanitize=thread)
target_link_libraries(tests_threads_tsan PRIVATE test_support GTest::gtest_main)
# Run without address-space randomisation: some kernels place the program where ThreadSanitizer's
# shadow memory must go, and it then stops before the first test.
set_target_properties(tests_threads_tsan PROPERTIES CROSSCOMPILING_EMULATOR "setarch;${CMAKE_SYSTEM_PROCESSOR};-R")
gtest_discover_tests(tests_threads_tsan TEST_PREFIX "tsan." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT
                       "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 suppressions=${QM_ROOT}/tests/thread_sanitizer_suppressions.txt")
