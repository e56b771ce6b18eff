# Fuzz targets for the readers of outside input, built with clang's libFuzzer beside the g++ build
# and run by ctest for a short bounded time each. Skipped (with a note) where clang or its fuzzer
# runtime is missing. A longer campaign: build/fuzz/<name>_fuzz -max_total_time=3600 <corpus>.
find_program(QM_CLANGXX NAMES clang++ clang++-14)
find_program(QM_CLANG NAMES clang clang-14)
if(NOT QM_CLANGXX OR NOT QM_CLANG)
  message(STATUS "clang not found: the fuzz targets are not built")
  return()
endif()

# fuzz/ is a build of its own, with clang: the core and one program per fuzz/<name>_fuzz.cpp, in
# build/fuzz. It runs with every build of this one and follows its own sources' changes.
include(ExternalProject)
ExternalProject_Add(fuzz_targets
  SOURCE_DIR ${QM_ROOT}/fuzz
  BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QM_CLANGXX} -DCMAKE_C_COMPILER=${QM_CLANG} -DCMAKE_BUILD_TYPE=None
             -DQM_SERVER_URL=${QM_SERVER_URL}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# Inputs longer than a reader ever meets from a server only slow the search down.
set(QM_FUZZ_MAX_LEN_outside_path_guard 4096)
set(QM_FUZZ_MAX_LEN_url 4096)
set(QM_FUZZ_MAX_LEN_version_order 1024)
set(QM_FUZZ_MAX_LEN_rfc3339 256)

# Test fuzz.<name> runs build/fuzz/<name>_fuzz over the checked-in seeds of fuzz/corpus/<name>.
# New inputs go to a scratch corpus in the build folder; the seeds are only read.
file(GLOB QM_FUZZ_ENTRIES CONFIGURE_DEPENDS ${QM_ROOT}/fuzz/*_fuzz.cpp)
foreach(entry ${QM_FUZZ_ENTRIES})
  get_filename_component(target ${entry} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${target})
  set(max_len 65536)
  if(DEFINED QM_FUZZ_MAX_LEN_${name})
    set(max_len ${QM_FUZZ_MAX_LEN_${name}})
  endif()
  set(scratch ${CMAKE_BINARY_DIR}/fuzz/corpus/${name})
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME fuzz.${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   ${CMAKE_BINARY_DIR}/fuzz/${target} -max_total_time=10 -timeout=5 -rss_limit_mb=1024
                   -max_len=${max_len} ${scratch} ${QM_ROOT}/fuzz/corpus/${name})
  # Ten seconds of search each, started before the many short tests so they do not end the run.
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120 COST 50)
endforeach()
