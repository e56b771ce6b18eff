// Times the guarded extraction of a large add-on archive (1,500 files, deflate) against the
// system's bsdtar on the same file, warm cache.
#include "install/archive/archive_extraction.hpp"

#include "fake-service/zip_archive.hpp"
#include "support/temp_dir.hpp"
#include "support/timing.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kFolders = 30;
constexpr int kFilesPerFolder = 50;
constexpr int kRuns = 10;

// Each line carries the seed and a number that moves with the length so far, so neither the lines
// of one file nor two files are plain copies for deflate. The loop tests the size before it adds a
// line, so a text ends slightly above 16 KiB, never below.
std::string lua_text(int seed) {
  std::string text;
  while (text.size() < 16 * 1024)
    text += "local value" + std::to_string(seed) + " = CreateFrame(\"Frame\", nil, UIParent) -- " +
            std::to_string(text.size() * 31 % 977) + "\n";
  return text;
}

// Adds to bytes without resetting it, so the caller must start it at zero. Only file contents
// count: folder entries are empty, and names are left out. The seed is unique per file: folder 2,
// file 3 gives 2 * 50 + 3 = 103.
std::vector<std::pair<std::string, std::string>> archive_entries(std::size_t& bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int folder = 0; folder < kFolders; ++folder) {
    const std::string name = "Pack-main/Addon" + std::to_string(folder) + "/";
    entries.emplace_back(name, "");
    for (int file = 0; file < kFilesPerFolder; ++file) {
      entries.emplace_back(name + "File" + std::to_string(file) + ".lua", lua_text(folder * kFilesPerFolder + file));
      bytes += entries.back().second.size();
    }
  }
  return entries;
}

}  // namespace

int main() {
  test_support::TempDir dir;
  std::size_t bytes = 0;
  const fs::path payload = dir.write("payload.zip", fake_service::zip_archive(archive_entries(bytes)));
  // Must follow the call above, which fills bytes. This is the unpacked size, so both rates below
  // are in unpacked data.
  const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);

  std::vector<double> ours;
  for (int run = 0; run < kRuns; ++run) {
    // A new root for each run, so no run writes over the files of an earlier one.
    const fs::path root = dir.path() / ("ours" + std::to_string(run));
    const auto start = Clock::now();
    if (auto error = qm::install::extract_zip_guarded(payload, root)) {
      std::fprintf(stderr, "extraction failed: %s\n", error->c_str());
      return 1;
    }
    ours.push_back(bench::ms_since(start));
  }
  std::printf("guarded extraction: %d files, %.1f MiB, median %.1f ms (%.0f MiB/s) over %d runs\n",
              kFolders * kFilesPerFolder, megabytes, bench::median(ours), megabytes / (bench::median(ours) / 1000.0),
              kRuns);

  std::vector<double> baseline;
  for (int run = 0; run < kRuns; ++run) {
    const fs::path root = dir.path() / ("bsdtar" + std::to_string(run));
    // Made before the clock starts, because -C needs a folder that exists.
    fs::create_directories(root);
    const std::string command = "bsdtar -xf '" + payload.string() + "' -C '" + root.string() + "'";
    const auto start = Clock::now();
    // The time includes starting a shell and bsdtar. A missing program and a failed extraction
    // both give a nonzero result, which ends the benchmark normally without a baseline.
    if (std::system(command.c_str()) != 0) {
      std::printf("bsdtar baseline: not available\n");
      return 0;
    }
    baseline.push_back(bench::ms_since(start));
  }
  std::printf("bsdtar baseline:    median %.1f ms (%.0f MiB/s)\n", bench::median(baseline),
              megabytes / (bench::median(baseline) / 1000.0));
  return 0;
}
