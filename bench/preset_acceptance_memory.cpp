// The memory that accepting a preset takes over many game accounts, each holding a large
// TimelineReminders.lua: how far the process's peak resident set rises during `accept_preset`,
// called as the page calls it, beside the size of one account's file and of all of them.
// The acceptance runs in a child process of its own, so nothing the set-up touched counts.
//
// Usage: bench_preset_acceptance_memory [accounts] [MiB per file]; the defaults (100 accounts of
// 2 MiB) run in a few seconds and show the same shape as a guild's 100 accounts of 20 MiB each
// (`bench_preset_acceptance_memory 100 20`, about 6 GB of disk for a while).
#include "model/preset_definition.hpp"
#include "model/toolkit_snapshot.hpp"
#include "presets/preset_fixture.hpp"
#include "support/command_harness.hpp"
#include "support/isolated_home.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "support/timing.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kMiB = 1024.0 * 1024.0;

// A line of the process's status file ("VmRSS", "VmHWM") in kB.
long status_kb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// The player's own saved table of about `bytes` bytes, as the add-on leaves it.
std::string saved_table(std::size_t bytes) {
  std::string text = "LiquidRemindersSaved = {\n  [\"notes\"] = {\n";
  const std::string line = "    \"" + std::string(100, 'n') + "\",\n";
  while (text.size() + line.size() < bytes) text += line;
  return text + "  },\n}\n";
}

// The guild's preset: twenty reminders for one boss, for members.
qm::PresetDefinition raid_preset() {
  std::string payload = "{\"reminders\":[";
  for (int slot = 1; slot <= 20; ++slot) payload += (slot > 1 ? "," : "") + presets_tests::reminder_entry(2902, slot);
  qm::PresetDefinition preset = presets_tests::reminders_preset("raid", "1", payload + "]}");
  preset.enforcement = "optional";
  preset.tier = "member";
  return preset;
}

// Accepts the preset and prints the rise of the peak resident set; the exit status says whether
// the acceptance went through.
int accept_and_measure(const fs::path& retail) {
  test_support::CommandHarness harness({.own_home = false});
  qm::ToolkitSnapshot toolkit;
  toolkit.version = "2.0.0";
  toolkit.presets = {raid_preset()};
  harness.state.with_session([&](qm::SessionState& session) { session.toolkit = toolkit; });
  const std::string arguments = "{\"presetId\":\"raid\",\"retailPath\":\"" + retail.string() + "\"}";

  const long resident_kb = status_kb("VmRSS");
  const auto start = bench::Clock::now();
  const qm::CommandAnswer answer = harness.call("accept_preset", arguments);
  const double elapsed = bench::ms_since(start);
  const long peak_kb = status_kb("VmHWM");
  if (!answer.success) {
    std::fprintf(stderr, "accept_preset failed: %s\n", answer.body.c_str());
    return 1;
  }
  std::printf("accept_preset: %.0f ms, peak resident set %.1f MiB above the %.1f MiB before it\n", elapsed,
              static_cast<double>(peak_kb - resident_kb) / 1024.0, static_cast<double>(resident_kb) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int accounts = argc > 1 ? std::atoi(argv[1]) : 100;
  const double file_mib = argc > 2 ? std::atof(argv[2]) : 2.0;
  if (accounts < 1 || file_mib <= 0) {
    std::fprintf(stderr, "usage: %s [accounts] [MiB per file]\n", argv[0]);
    return 2;
  }
  test_support::TempDir home;
  test_support::ScopedEnv env;
  test_support::isolate_home(env, home.path())
      .set("QUILLMARROW_VIEWER_TIER", "member")
      .set("QMW_ENV", std::nullopt)
      .set("QUILLMARROW_TOOLKIT_URL", std::nullopt);
  const fs::path retail = home.path() / "wow/_retail_";
  std::uintmax_t file_bytes = 0;
  {
    const std::string table = saved_table(static_cast<std::size_t>(file_mib * kMiB));
    file_bytes = table.size();
    for (int account = 0; account < accounts; ++account) {
      const fs::path folder = retail / "WTF/Account" / ("ACCOUNT" + std::to_string(1000 + account)) / "SavedVariables";
      fs::create_directories(folder);
      std::ofstream(folder / "TimelineReminders.lua", std::ios::binary) << table;
    }
  }
  std::printf("%d accounts, TimelineReminders.lua of %.1f MiB each, %.1f MiB in all\n", accounts,
              static_cast<double>(file_bytes) / kMiB, static_cast<double>(file_bytes) * accounts / kMiB);
  std::fflush(stdout);

  // The harness's threads start in the child, after the fork.
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int status = accept_and_measure(retail);
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
