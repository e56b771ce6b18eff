# The reader's fuzz target, built with clang's libFuzzer beside the g++ build and run by ctest for a
# short bounded time. Skipped (with a note) where clang or its fuzzer runtime is missing.
find_program(QM_CLANGXX NAMES clang++ clang++-14)
if(NOT QM_CLANGXX)
  message(STATUS "clang++ not found: the JSON reader fuzz target is not built")
  return()
endif()

file(GLOB QM_FUZZ_JSON_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/src/json/*.cpp)
file(GLOB QM_FUZZ_HEADERS CONFIGURE_DEPENDS ${QM_ROOT}/src/json/*.hpp)
foreach(record toolkit_snapshot managed_package package_source install_target package_download preset_definition
               required_weakaura retired_item mplus_trash_saved_variable)
  list(APPEND QM_FUZZ_HEADERS ${QM_ROOT}/src/model/${record}.hpp)
endforeach()
set(QM_FUZZ_JSON_READER ${CMAKE_BINARY_DIR}/fuzz/json_reader_fuzz)

add_custom_command(
  OUTPUT ${QM_FUZZ_JSON_READER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz
  COMMAND ${QM_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
          -I${QM_ROOT}/src ${QM_ROOT}/fuzz/json_reader_fuzz.cpp ${QM_FUZZ_JSON_SOURCES} -o ${QM_FUZZ_JSON_READER}
  DEPENDS ${QM_ROOT}/fuzz/json_reader_fuzz.cpp ${QM_FUZZ_JSON_SOURCES} ${QM_FUZZ_HEADERS}
  COMMENT "Building the JSON reader fuzz target with libFuzzer"
  VERBATIM)
add_custom_target(fuzz_json_reader ALL DEPENDS ${QM_FUZZ_JSON_READER})

# New inputs go to a scratch corpus in the build folder; the checked-in seeds are only read.
add_test(NAME fuzz.json_reader
         COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                 ${QM_FUZZ_JSON_READER} -max_total_time=20 -timeout=5 -rss_limit_mb=1024 -max_len=65536
                 ${CMAKE_BINARY_DIR}/fuzz/corpus ${QM_ROOT}/fuzz/corpus/json_reader)
set_tests_properties(fuzz.json_reader PROPERTIES TIMEOUT 120)
add_custom_command(TARGET fuzz_json_reader POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz/corpus)
