# clang-tidy with .clang-tidy's checks over every source of the core, as the build compiles it
# (compile_commands.json), in tidy.Core.1 to .4 that ctest runs beside the other tests; any
# finding fails. tidy.CheckFindsFaults runs the runner on small made-up sources. Skipped (with a
# note) where clang-tidy is missing. One file: clang-tidy -p <build> src/<folder>/<file>.cpp, in a
# build configured with -DCMAKE_UNITY_BUILD=OFF, whose database names each source.
find_program(QM_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
if(NOT QM_CLANG_TIDY)
  message(STATUS "clang-tidy not found: the tidy checks of the core are not run")
  return()
endif()

set(QM_TIDY_SHARDS 4)
foreach(shard RANGE 1 ${QM_TIDY_SHARDS})
  add_test(NAME tidy.Core.${shard}
           COMMAND ${QM_ROOT}/tools/check-tidy/run --clang-tidy ${QM_CLANG_TIDY} --shard ${shard}/${QM_TIDY_SHARDS}
                   ${CMAKE_BINARY_DIR})
  # About a minute each at most: started early, they run beside the long tests, not after them.
  set_tests_properties(tidy.Core.${shard} PROPERTIES COST 100)
endforeach()
add_test(NAME tidy.CheckFindsFaults COMMAND ${QM_ROOT}/tools/check-tidy/test ${QM_CLANG_TIDY})
