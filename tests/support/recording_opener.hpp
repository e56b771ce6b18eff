#pragma once
// An opener that keeps what it was asked to open and answers `failure` when one is set.
#include "common/opener.hpp"

#include <optional>
#include <string>
#include <vector>

namespace test_support {

class RecordingOpener final : public qm::Opener {
public:
  std::optional<std::string> open(const std::string& target) override {
    opened.push_back(target);
    return failure;
  }
  std::optional<std::string> reveal(const std::string&) override { return std::nullopt; }
  std::vector<std::string> opened;
  std::optional<std::string> failure;
};

}  // namespace test_support
