#pragma once
// The app's stop: raised once, as its last window closes. Work that waits on the outside consults
// it and ends at once (every HTTP transfer does), and the game folder takes no new change after
// it; what a stopped job leaves behind is swept at the next start.
#include <atomic>
#include <string_view>

namespace qm {

class StopSignal {
 public:
  void raise() { raised_.store(true, std::memory_order_relaxed); }
  bool raised() const { return raised_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> raised_{false};
};

// The one the app raises; callable from any thread.
StopSignal& app_stop();

// What work ended by the stop answers, though no window is left to show it.
inline constexpr std::string_view kClosingText = "Quillmarrow is closing";

}  // namespace qm
