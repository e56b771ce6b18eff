#pragma once
// A D-Bus session bus of a test's own, as another desktop session has: apps on it see no app of
// another test, and none of the services the suite's bus starts on demand (a keyring call fails
// at once, as it does without a keyring).
#include "support/temp_dir.hpp"

#include <sys/types.h>

#include <string>

namespace test_support {

class PrivateSessionBus {
 public:
  // Starts the bus daemon and returns once it listens.
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // The value of DBUS_SESSION_BUS_ADDRESS that leads to it.
  const std::string& address() const { return address_; }

 private:
  TempDir folder_;
  pid_t daemon_ = -1;
  std::string address_;
};

}  // namespace test_support
