/*
 * Supplies the server address fixed at build time; compiling without it stops with an error.
 */
#include "auth/server_address.hpp"

#ifndef QM_BUILTIN_SERVER_URL
#error "QM_BUILTIN_SERVER_URL is set by the build (CMake setting QM_SERVER_URL)"
#endif

namespace qm::auth {

std::string_view builtin_server_url() { return QM_BUILTIN_SERVER_URL; }

}  // namespace qm::auth
