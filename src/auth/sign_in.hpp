#pragma once
// Discord sign-in through the system browser. The web service brokers the OAuth exchange: the
// browser opens its login page with the address of a short-lived listener on 127.0.0.1 (with a
// secret of this attempt's own), comes back there with a one-time code, and the code is traded
// for a session token and a viewer.
#include "auth/auth_callback.hpp"
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "common/opener.hpp"
#include "model/auth_viewer.hpp"

#include <atomic>
#include <string>

namespace qm::auth {

// Ends a waiting sign-in: cleared when a sign-in starts, raised by auth_cancel_sign_in, polled by
// the sign-in's wait. A cancel while no sign-in waits has no effect.
using SignInCancelFlag = std::atomic<bool>;

struct SignInServices {
  CredentialStore& credentials;
  Opener& browser;
  // Cleared when a sign-in starts; setting it ends the wait with "Sign-in cancelled.".
  SignInCancelFlag& cancel_flag;
  SignInLimits limits = {};
};

// Blocks for up to the wait limit (a minute), so it runs on the blocking pool. A credential store
// that cannot be reached ends it with the store's reason before the browser opens. The token is
// stored only after a successful exchange; the viewer answered is normalised.
Result<AuthViewer> sign_in_discord(const SignInServices& services);

// POST /auth/desktop/exchange with {"code": code}.
Result<DesktopExchangeResponse> exchange_auth_code(std::string_view code);

// The time-out sentence, with what the web service's login redirect names as Discord's
// redirect_uri when it can be found out.
std::string sign_in_time_out_text();

}  // namespace qm::auth
