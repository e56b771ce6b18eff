#pragma once
// The running processes of the desktop, as far as the app needs them: whether the game runs.
// The platform layer reads them from the system; tests hand in a stand-in.
#include <string_view>

namespace qm {

class ProcessList {
 public:
  virtual ~ProcessList() = default;
  // Whether a process of that executable name (compared ignoring ASCII case) is running.
  virtual bool image_running(std::string_view image_name) = 0;
};

// The game's own executable, which Wine runs under its Windows name.
inline constexpr std::string_view kWowImageName = "Wow.exe";

// SavedVariables are only reliable while the game is closed: the game rewrites them on logout.
inline bool wow_is_running(ProcessList& processes) { return processes.image_running(kWowImageName); }

}  // namespace qm
