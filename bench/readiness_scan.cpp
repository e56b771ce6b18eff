// Times the whole `scan` command through the dispatcher against the sample service on loopback:
// a toolkit of 300 packages and 50 WeakAuras with 100 KB import strings, and a game folder of 500
// add-ons and 5,000 icons. Then times the scan's parts one by one: fetch (with decoding,
// signature, validation and the cache write), inventory with statuses, the Lua write and the JSON
// answer, and how much the resident memory grows over 50 more scans.
#include "readiness/readiness_scan.hpp"

#include "addon_scanner/installed_addons.hpp"
#include "addon_scanner/package_status_evaluation.hpp"
#include "app/command_dispatcher.hpp"
#include "app/commands/command_registry.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "json/codec.hpp"
#include "readiness/feature_gates.hpp"
#include "readiness/generated_packages_lua.hpp"
#include "readiness/manifest_from_snapshot.hpp"
#include "readiness/toolkit_fetch.hpp"
#include "support/large_game_folder.hpp"
#include "support/quiet_services.hpp"
#include "support/temp_dir.hpp"
#include "support/timing.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using bench::Clock;

constexpr int kAddons = 500;
constexpr int kIcons = 5000;
constexpr std::size_t kPackages = 300;
constexpr std::size_t kWeakAuras = 50;
constexpr std::size_t kImportBytes = 100 * 1024;
constexpr int kWarmup = 3;
constexpr int kRuns = 30;
constexpr int kGrowthScans = 50;

// Runs `work` kWarmup + kRuns times and prints the mean, median and minimum of the timed runs.
void measure(const char* what, const std::function<void()>& work) {
  std::vector<double> samples;
  for (int run = 0; run < kWarmup + kRuns; ++run) {
    const auto start = Clock::now();
    work();
    if (run >= kWarmup) samples.push_back(bench::ms_since(start));
  }
  std::sort(samples.begin(), samples.end());
  double sum = 0;
  for (double sample : samples) sum += sample;
  std::printf("%-34s mean %8.2f ms  median %8.2f ms  min %8.2f ms\n", what, sum / samples.size(),
              samples[samples.size() / 2], samples.front());
}

// The process's resident memory in MB, from /proc/self/status.
double resident_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) / 1024;
  return 0;
}

}  // namespace

int main() {
  test_support::TempDir dir;
  setenv("LOCALAPPDATA", (dir.path() / "appdata").c_str(), 1);
  setenv("HOME", dir.path().c_str(), 1);
  unsetenv("WOW_RETAIL_PATH");
  unsetenv("QUILLMARROW_SERVER_URL");
  const std::filesystem::path retail = test_support::write_large_game_folder(dir, kAddons, kIcons);

  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  const qm::ToolkitSnapshot snapshot = fake_service::large_toolkit(kPackages, kWeakAuras, kImportBytes);
  toolkit.set_toolkit(snapshot);
  service.start();
  setenv("QUILLMARROW_TOOLKIT_URL", (service.base_url() + fake_service::kToolkitPath).c_str(), 1);

  // Signed out: nothing stored, so the viewer costs no request.
  test_support::QuietServices quiet;
  qm::AppState state;
  qm::RunState run;
  qm::AppServices& services = quiet.services;
  const qm::CommandTable table = qm::build_command_table();
  qm::CommandDispatcher dispatcher(table, qm::CommandContext{state, run, services});
  const std::string arguments = qm::json::encode(qm::json::Value(qm::json::Object{{"retailPath", retail.string()}}));

  std::size_t answer_bytes = 0;
  std::printf("readiness scan: %zu packages, %zu WeakAuras of %zu KB, %d add-ons, %d icons; %d warm runs\n", kPackages,
              kWeakAuras, kImportBytes / 1024, kAddons, kIcons, kRuns);
  std::printf("toolkit body %zu KB\n", toolkit.body().size() / 1024);
  const auto scan = [&] {
    std::promise<qm::CommandAnswer> answer;
    dispatcher.dispatch({"scan", arguments, [&](qm::CommandAnswer a) { answer.set_value(std::move(a)); }});
    qm::CommandAnswer done = answer.get_future().get();
    if (!done.success) std::fprintf(stderr, "scan failed: %s\n", done.body.c_str());
    answer_bytes = done.body.size();
  };
  measure("scan command (dispatcher, whole)", scan);
  std::printf("answer %zu KB\n", answer_bytes / 1024);
  const double resident_before = resident_mb();
  for (int run = 0; run < kGrowthScans; ++run) scan();
  const double resident_after = resident_mb();
  std::printf("resident memory over %d more scans: %.1f MB -> %.1f MB (%+.1f MB)\n", kGrowthScans, resident_before,
              resident_after, resident_after - resident_before);

  measure("  fetch + decode + signature + cache", [] { (void)qm::readiness::fetch_toolkit_snapshot(); });
  const qm::ManifestDocument manifest = qm::readiness::manifest_from_snapshot(snapshot, "pug");
  std::vector<qm::PackageStatus> statuses;
  measure("  inventory + statuses", [&] {
    statuses = qm::addon_scanner::evaluate_package_statuses(manifest, qm::addon_scanner::list_installed_addons(retail),
                                                            retail);
  });
  const qm::readiness::FeatureGates gates = qm::readiness::merge_feature_gates(snapshot.feature_gates);
  measure("  GeneratedPackages.lua write", [&] {
    (void)qm::readiness::write_generated_packages_lua(
        retail, {statuses, snapshot.weakauras, snapshot.retired_items, snapshot.version, gates, "pug"});
  });
  qm::ScanResult result;
  result.toolkit = snapshot;
  result.manifest = manifest;
  result.statuses = statuses;
  measure("  JSON answer", [&] { (void)qm::json::encode(result); });
  service.stop();
  return 0;
}
