#pragma once
// The desktop's processes read from /proc. Wine runs a Windows program as a Linux process whose
// name (comm) is the executable's file name and whose first argument is its Windows path.
#include "common/process_list.hpp"

#include <filesystem>

namespace qm::platform {

class ProcProcessList final : public ProcessList {
 public:
  explicit ProcProcessList(std::filesystem::path proc_root = "/proc");

  // A process whose name, or the last component ("/" or "\" separated) of its first argument,
  // equals the image name ignoring ASCII case. False when /proc cannot be read.
  bool image_running(std::string_view image_name) override;

 private:
  std::filesystem::path proc_root_;
};

}  // namespace qm::platform
