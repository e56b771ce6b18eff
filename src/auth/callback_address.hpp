#pragma once
// Where the browser comes back to after Discord: this attempt's listener on 127.0.0.1 and a fresh
// secret path segment. Any page in the player's browser or program on the machine can reach the
// port; only the browser the web service sent back knows the secret.
#include <string>

namespace qm::auth {

struct CallbackAddress {
  int port = 0;
  std::string secret;

  // "127.0.0.1:{port}", the only Host the return may name.
  std::string host() const;
  // "/auth/callback/{secret}"
  std::string path() const;
  // "http://127.0.0.1:{port}/auth/callback/{secret}", what the web service sends the browser back to.
  std::string url() const;
};

// The address of one sign-in on the listener's port, with a secret of its own.
CallbackAddress new_callback_address(int port);

}  // namespace qm::auth
