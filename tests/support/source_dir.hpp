#pragma once
#include <filesystem>

namespace test_support {

// The checkout the tests were built from, for the files it ships (resources, samples).
std::filesystem::path source_dir();

// The build folder: where the test binary, the app and the sample service live.
std::filesystem::path build_dir();

}  // namespace test_support
