#pragma once
// An opener that keeps what it was asked to open and answers `failure` when one is set.
#include "base/maybe_failure.hpp"
#include "common/opener.hpp"

#include <string>
#include <vector>

namespace test_support {

class RecordingOpener final : public qm::Opener {
 public:
  qm::MaybeFailure open(const std::string& target) override {
    opened.push_back(target);
    return failure;
  }
  qm::MaybeFailure reveal(const std::string&) override { return std::nullopt; }
  std::vector<std::string> opened;
  qm::MaybeFailure failure;
};

}  // namespace test_support
