#pragma once

namespace qm {

// Whether generated configurations may be applied here. Outside a local environment always; in
// one (QMW_ENV is "local", or the server or toolkit address is a loopback address) only when
// QUILLMARROW_LOCAL_CONFIG_APPLY is 1, true, yes or on. Reads the environment on every call.
bool local_config_apply_enabled();

}  // namespace qm
