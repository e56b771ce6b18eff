#pragma once
// Links and folders handed to the desktop: the default handler of a URI, the file manager for an item.
#include "base/maybe_failure.hpp"
#include "common/opener.hpp"

#include <optional>
#include <string>

namespace qm::platform {

// Opens a URI with the desktop's default handler; the error text on failure.
MaybeFailure launch_uri_with_system(const std::string& uri);

// Opens only web, mail and phone links and existing folders: a link from server data must never
// start a program or open an arbitrary file.
class DesktopOpener final : public Opener {
 public:
  MaybeFailure open(const std::string& target) override;
  MaybeFailure reveal(const std::string& path) override;
};

}  // namespace qm::platform
