/*
 * Gives tests their checkout path from the QM_SOURCE_DIR macro and their build folder from the
 * running binary's link in /proc.
 */
#include "support/source_dir.hpp"

namespace test_support {

std::filesystem::path source_dir() { return QM_SOURCE_DIR; }

std::filesystem::path build_dir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

}  // namespace test_support
