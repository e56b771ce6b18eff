# Fuzz targets for the readers of outside input, built with clang's libFuzzer beside the g++ build
# and run by ctest for a short bounded time each. Skipped (with a note) where clang or its fuzzer
# runtime is missing. A longer campaign: build/fuzz/<name>_fuzz -max_total_time=3600 <corpus>.
find_program(QM_CLANGXX NAMES clang++ clang++-14)
if(NOT QM_CLANGXX)
  message(STATUS "clang++ not found: the fuzz targets are not built")
  return()
endif()

# qm_fuzz_target(<name> SOURCES <files> [HEADERS <files>] [LIBS <libraries>] [MAX_LEN <bytes>])
# builds fuzz/<name>_fuzz.cpp with the given sources as build/fuzz/<name>_fuzz and adds the test
# fuzz.<name>, which runs it over the checked-in seeds of fuzz/corpus/<name>. New inputs go to a
# scratch corpus in the build folder; the seeds are only read. The headers of the sources'
# folders and HEADERS rebuild it when they change.
function(qm_fuzz_target name)
  cmake_parse_arguments(FUZZ "" "MAX_LEN" "SOURCES;HEADERS;LIBS" ${ARGN})
  if(NOT FUZZ_MAX_LEN)
    set(FUZZ_MAX_LEN 65536)
  endif()
  set(headers ${FUZZ_HEADERS})
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB folder_headers CONFIGURE_DEPENDS ${folder}/*.hpp)
    list(APPEND headers ${folder_headers})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(entry ${QM_ROOT}/fuzz/${name}_fuzz.cpp)
  set(binary ${CMAKE_BINARY_DIR}/fuzz/${name}_fuzz)
  set(scratch ${CMAKE_BINARY_DIR}/fuzz/corpus/${name})
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${scratch}
    COMMAND ${QM_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${QM_ROOT}/src ${entry} ${FUZZ_SOURCES} ${FUZZ_LIBS} -o ${binary}
    DEPENDS ${entry} ${FUZZ_SOURCES} ${headers}
    COMMENT "Building the ${name} fuzz target with libFuzzer"
    VERBATIM)
  add_custom_target(fuzz_${name} ALL DEPENDS ${binary})
  add_test(NAME fuzz.${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   ${binary} -max_total_time=20 -timeout=5 -rss_limit_mb=1024 -max_len=${FUZZ_MAX_LEN}
                   ${scratch} ${QM_ROOT}/fuzz/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120)
endfunction()

# The shared records' forms are compiled once in record_forms.cpp, so the reader's target takes it
# too, and with it the model's headers.
file(GLOB QM_FUZZ_JSON_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/src/json/*.cpp)
qm_fuzz_target(json_reader SOURCES ${QM_FUZZ_JSON_SOURCES} ${QM_ROOT}/src/model/record_forms.cpp)

# What the text helpers below the readers need: UTF-8 checks and ICU's case mapping.
set(QM_FUZZ_TEXT_SOURCES ${QM_ROOT}/src/common/text/text.cpp ${QM_ROOT}/src/common/text/utf8.cpp
                          ${QM_ROOT}/src/json/utf8.cpp)

qm_fuzz_target(toc_header
               SOURCES ${QM_ROOT}/src/addon_scanner/toc_header.cpp ${QM_ROOT}/src/common/text/text_lists.cpp
                       ${QM_ROOT}/src/common/files/case_insensitive_path.cpp ${QM_FUZZ_TEXT_SOURCES}
               LIBS ${ICU_LINK_LIBRARIES})

qm_fuzz_target(outside_path_guard
               SOURCES ${QM_ROOT}/src/common/outside_names.cpp ${QM_ROOT}/src/common/files/game_relative_path.cpp
                       ${QM_ROOT}/src/common/files/case_insensitive_path.cpp
                       ${QM_ROOT}/src/common/files/lexical_path.cpp
                       ${QM_ROOT}/src/install/game_folder_destination.cpp
                       ${QM_FUZZ_TEXT_SOURCES}
               LIBS ${ICU_LINK_LIBRARIES}
               MAX_LEN 4096)

qm_fuzz_target(archive_extraction
               SOURCES ${QM_ROOT}/src/install/archive/archive_extraction.cpp
                       ${QM_ROOT}/src/install/archive/archive_entry_places.cpp
                       ${QM_ROOT}/src/common/files/lexical_path.cpp ${QM_ROOT}/src/common/outside_names.cpp
                       ${QM_ROOT}/src/common/os_error.cpp ${QM_ROOT}/src/common/files/path_helpers.cpp
                       ${QM_ROOT}/src/common/files/write_all.cpp
                       ${QM_FUZZ_TEXT_SOURCES}
               HEADERS ${QM_ROOT}/src/common/input_limits.hpp
               LIBS ${ARCHIVE_LINK_LIBRARIES} ${ICU_LINK_LIBRARIES})

qm_fuzz_target(event_stream SOURCES ${QM_ROOT}/src/coach/event_block_reader.cpp ${QM_FUZZ_TEXT_SOURCES}
               HEADERS ${QM_ROOT}/src/common/input_limits.hpp LIBS ${ICU_LINK_LIBRARIES})

qm_fuzz_target(snapshot_decoder
               SOURCES ${QM_FUZZ_JSON_SOURCES} ${QM_ROOT}/src/scout/snapshot_decoding.cpp
                       ${QM_ROOT}/src/scout/snapshot_records.cpp ${QM_ROOT}/src/scout/base64_decode.cpp
                       ${QM_ROOT}/src/scout/realm_region.cpp ${QM_ROOT}/src/common/text/text.cpp
                       ${QM_ROOT}/src/common/text/utf8.cpp
               LIBS ${ICU_LINK_LIBRARIES})

qm_fuzz_target(url SOURCES ${QM_ROOT}/src/common/http/url.cpp ${QM_FUZZ_TEXT_SOURCES} LIBS ${ICU_LINK_LIBRARIES}
               MAX_LEN 4096)

qm_fuzz_target(version_order
               SOURCES ${QM_ROOT}/src/addon_scanner/addon_version_order.cpp
                       ${QM_ROOT}/src/common/text/semantic_version.cpp ${QM_FUZZ_TEXT_SOURCES}
               LIBS ${ICU_LINK_LIBRARIES}
               MAX_LEN 1024)

qm_fuzz_target(rfc3339 SOURCES ${QM_ROOT}/src/common/time/rfc3339.cpp MAX_LEN 256)

qm_fuzz_target(manifest
               SOURCES ${QM_FUZZ_JSON_SOURCES} ${QM_ROOT}/src/model/record_forms.cpp
                       ${QM_ROOT}/src/manifest/edit_rows.cpp ${QM_ROOT}/src/common/text/text_lists.cpp
                       ${QM_ROOT}/src/common/text/decimal_number.cpp ${QM_ROOT}/src/common/time/rfc3339.cpp
                       ${QM_ROOT}/src/common/text/text.cpp ${QM_ROOT}/src/common/text/utf8.cpp
               LIBS ${ICU_LINK_LIBRARIES})
