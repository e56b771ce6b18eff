# The core: everything but the platform layer and the process entry, with the libraries it calls.
# No GTK or WebKit here. Included by the app's build and by the fuzz targets' own (fuzz/), so both
# link the same library from the same list of sources.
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

file(GLOB_RECURSE QM_CORE_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/src/*.cpp)
list(FILTER QM_CORE_SOURCES EXCLUDE REGEX "/src/platform/")
list(FILTER QM_CORE_SOURCES EXCLUDE REGEX "/src/main\\.cpp$")
add_library(quillmarrow_core STATIC ${QM_CORE_SOURCES})
target_include_directories(quillmarrow_core PUBLIC ${QM_ROOT}/src)
target_link_libraries(quillmarrow_core PUBLIC
  Threads::Threads
  PkgConfig::CURL PkgConfig::ARCHIVE PkgConfig::CRYPTO PkgConfig::BROTLI PkgConfig::ICU PkgConfig::RE2
  bz2)
