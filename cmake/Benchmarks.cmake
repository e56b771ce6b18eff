# Each file under bench/ is one benchmark program; they print their figures and are not tests.
# All share bench/support; the ones that drive the real app under WebDriver also get the e2e helpers
# and bench/display (the real pointer and screen of the X display).
set(QM_APP_BENCHMARKS startup page_scan page_volume)
file(GLOB QM_BENCH_SUPPORT_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/bench/support/*.cpp)
add_library(bench_support STATIC ${QM_BENCH_SUPPORT_SOURCES})
target_include_directories(bench_support PUBLIC ${QM_ROOT}/bench)

file(GLOB QM_BENCH_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/bench/*.cpp)
if(NOT QM_CORE_ONLY)
  file(GLOB QM_BENCH_DISPLAY_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/bench/display/*.cpp)
  add_library(bench_display STATIC ${QM_BENCH_DISPLAY_SOURCES})
  pkg_check_modules(XTST REQUIRED IMPORTED_TARGET x11 xtst)
  target_link_libraries(bench_display PUBLIC bench_support PRIVATE PkgConfig::XTST)
endif()

foreach(source ${QM_BENCH_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  if(QM_CORE_ONLY AND name IN_LIST QM_APP_BENCHMARKS)
    continue()
  endif()
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE test_support bench_support)
  if(name IN_LIST QM_APP_BENCHMARKS)
    target_link_libraries(bench_${name} PRIVATE e2e_driver qm_platform bench_display)
    add_dependencies(bench_${name} quillmarrow)
  endif()
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
