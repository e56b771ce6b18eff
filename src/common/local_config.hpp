#pragma once
// Whether this is a developer's local setup, and whether generated configurations may be applied
// in it. Both read the environment on every call.

namespace qm {

// True when the environment variable holds an http or https address of localhost, 127.0.0.1 or ::1.
bool env_url_is_loopback(const char* variable);

// Whether generated configurations may be applied here. Outside a local environment always; in
// one (QMW_ENV is "local", or the server or toolkit address is a loopback address) only when
// QUILLMARROW_LOCAL_CONFIG_APPLY is 1, true, yes or on.
bool local_config_apply_enabled();

}  // namespace qm
