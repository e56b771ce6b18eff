# The core: everything but the platform layer and the process entry, with the libraries it calls.
# No GTK or WebKit here. Included by the app's build, which makes the whole core, and by the fuzz
# targets' own (fuzz/), which makes only the targets its programs link.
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

include(${QM_ROOT}/cmake/Layers.cmake)

# The core's targets (cmake/Layers.cmake), each named <prefix><folder>, with the libraries their
# sources call.
macro(qm_core prefix)
  qm_core_layers(${prefix})
  qm_layer_uses(${prefix}common Threads::Threads PkgConfig::CURL PkgConfig::CRYPTO PkgConfig::ICU)
  qm_layer_uses(${prefix}install PkgConfig::ARCHIVE PkgConfig::RE2 bz2)
  qm_layer_uses(${prefix}latest PkgConfig::ICU)
  qm_layer_uses(${prefix}shell PkgConfig::BROTLI)
endmacro()
