#pragma once
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>

namespace qm {

// Hands a link or a folder to the desktop's default handler.
class Opener {
 public:
  virtual ~Opener() = default;
  // Opens a URL (or a file path) with the system; the error text on failure.
  virtual MaybeFailure open(const std::string& target) = 0;
  // Shows an item in its folder in the file manager; the error text on failure.
  virtual MaybeFailure reveal(const std::string& path) = 0;
};

}  // namespace qm
