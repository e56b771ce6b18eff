#include "support/source_dir.hpp"

namespace test_support {

std::filesystem::path source_dir() { return QM_SOURCE_DIR; }

}  // namespace test_support
