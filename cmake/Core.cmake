# The core: everything but the platform layer and the process entry, with the libraries it calls.
# No GTK or WebKit here. Included by the app's build, which makes the whole core, and by the fuzz
# targets' own (fuzz/), which makes only the readers it drives.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)

# The web service used when neither QUILLMARROW_SERVER_URL nor QUILLMARROW_TOOLKIT_URL is set.
set(QM_SERVER_URL "https://quillmarrow.example" CACHE STRING "Built-in web service address: an https origin without a path")
if(NOT QM_SERVER_URL MATCHES "^https://[^/?#]+$")
  message(FATAL_ERROR "QM_SERVER_URL must be an https origin without a path, such as https://guild.example.org")
endif()
set_property(SOURCE ${QM_ROOT}/src/auth/builtin_server_url.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "QM_BUILTIN_SERVER_URL=\"${QM_SERVER_URL}\"")

# The library the core's sources make, with the libraries they call.
function(qm_core_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${QM_ROOT}/src)
  target_link_libraries(${target} PUBLIC
    Threads::Threads
    PkgConfig::CURL PkgConfig::ARCHIVE PkgConfig::CRYPTO PkgConfig::BROTLI PkgConfig::ICU PkgConfig::RE2
    bz2)
endfunction()
