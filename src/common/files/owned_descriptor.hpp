#pragma once
// A file descriptor that is closed when it goes out of scope.
#include <unistd.h>

namespace qm {

struct OwnedDescriptor {
  explicit OwnedDescriptor(int descriptor) : value(descriptor) {}
  ~OwnedDescriptor() {
    if (value >= 0) ::close(value);
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

  int value;  // negative when the open failed
};

}  // namespace qm
