#pragma once
// The app data folder's lock, as the app takes it before its first command: a test that builds
// the command surface takes it for the data folder it isolated.
#include "common/app_data_dir.hpp"
#include "common/data_folder_lock.hpp"

#include <stdexcept>
#include <utility>
#include <variant>

namespace test_support {

inline qm::DataFolderLock hold_data_folder() {
  qm::DataFolderLockAttempt attempt = qm::DataFolderLock::take(qm::app_data_dir());
  if (auto* held = std::get_if<qm::DataFolderLock>(&attempt)) return std::move(*held);
  throw std::runtime_error("the data folder " + qm::app_data_dir().string() + " is locked or cannot be locked");
}

}  // namespace test_support
