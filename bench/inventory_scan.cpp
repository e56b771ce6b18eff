// Times the add-on inventory and the package status evaluation on a large synthetic game folder,
// warm cache: 500 add-ons with a realistic mix of TOC names, 5,000 icons and 300 packages.
#include "addon_scanner/installed_addons.hpp"
#include "addon_scanner/package_status_evaluation.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAddons = 500;
constexpr int kIcons = 5000;
constexpr int kPackages = 300;
constexpr int kRuns = 50;

std::string addon_name(int i) { return "GuildAddon" + std::to_string(i); }

std::string toc_text(int i) {
  return "## Interface: 110000, 110002\r\n## Title: |cff00ff00Guild Addon " + std::to_string(i) +
         "|r\r\n## Version: 1." + std::to_string(i % 7) + ".0\r\n## Author: Officer\r\n## Notes: Raid helper\r\n"
         "## Dependencies: LibStub, CallbackHandler-1.0\r\n## SavedVariables: GuildAddonDB\r\n\r\nlibs\\LibStub.lua\r\n"
         "Core.lua\r\nOptions.lua\r\nLocales\\enUS.lua\r\n";
}

void build_game_folder(const test_support::TempDir& dir) {
  for (int i = 0; i < kAddons; ++i) {
    const std::string name = addon_name(i);
    const std::string folder = "_retail_/Interface/AddOns/" + name + "/";
    switch (i % 10) {
      case 6:
      case 7:  // retail TOC only, next to a classic one
        dir.write(folder + name + "_Mainline.toc", toc_text(i));
        dir.write(folder + name + "_Vanilla.toc", toc_text(i));
        break;
      case 8:  // the author's letter case differs from the folder's
        dir.write(folder + std::string("guildaddon") + std::to_string(i) + ".TOC", toc_text(i));
        break;
      case 9:
        dir.write(folder + name + "-Classic.toc", toc_text(i));
        dir.write(folder + name + "-Mainline.toc", toc_text(i));
        break;
      default:
        dir.write(folder + name + ".toc", toc_text(i));
    }
    for (const char* file : {"Core.lua", "Options.lua", "Locales/enUS.lua", "libs/LibStub.lua"})
      dir.write(folder + file, "-- code\n");
  }
  for (int i = 0; i < kIcons; ++i) dir.write("_retail_/Interface/ICONS/icon_" + std::to_string(i) + ".blp", "");
  for (int i = 0; i < 20; ++i) dir.write("_retail_/Fonts/font" + std::to_string(i) + ".ttf", "");
}

qm::ManifestDocument build_catalogue() {
  qm::ManifestDocument manifest;
  for (int i = 0; i < kPackages; ++i) {
    qm::ManagedPackage package;
    package.id = "pkg" + std::to_string(i);
    package.name = package.id;
    package.version = "1." + std::to_string(i % 5) + ".0";
    package.required = i % 3 != 0;
    package.source.type = i % 4 == 0 ? "external" : "serverHosted";
    package.source.url = "https://example.invalid/" + package.id + ".zip";
    if (i % 2 == 0) package.sha256 = std::string(64, 'a');
    qm::InstallTarget target;
    if (i < 240) {
      // Add-ons, some not installed (ids past the folders that exist).
      target.type = "addon";
      target.path = addon_name(i * 2 + (i % 11 == 0 ? 1000 : 0));
      if (i % 2 == 0) target.expected_files = {"Core.lua", "Locales/enUS.lua"};
      package.required_interface = i % 5 == 0 ? 110002 : 100000;
    } else if (i < 270) {
      package.kind = "icons";
      target.type = "icons";
      if (i % 3 == 0) target.include_pattern = "*.blp";
      else
        for (int k = 0; k < 5; ++k) target.expected_files.push_back("icon_" + std::to_string(i * 10 + k) + ".blp");
    } else {
      package.kind = "asset";
      target.type = "fonts";
      target.path = "Fonts";
    }
    package.install_targets.push_back(std::move(target));
    manifest.packages.push_back(std::move(package));
  }
  return manifest;
}

// Wall time and this thread's processor time (user and system): on a busy machine the second
// shows the work itself, the first also the waiting for a processor.
struct Stamp {
  Clock::time_point wall;
  double cpu_ms;
};

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Stamp stamp() { return {Clock::now(), thread_cpu_ms()}; }

struct Span {
  double wall_ms;
  double cpu_ms;
};

Span since(const Stamp& start) {
  return {std::chrono::duration<double, std::milli>(Clock::now() - start.wall).count(), thread_cpu_ms() - start.cpu_ms};
}

struct Figures {
  std::vector<Span> inventory;
  std::vector<Span> status;
  std::vector<Span> both;
};

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void print(const char* what, const std::vector<Span>& spans) {
  std::vector<double> wall, cpu;
  for (const Span& span : spans) {
    wall.push_back(span.wall_ms);
    cpu.push_back(span.cpu_ms);
  }
  std::printf("%-18s wall median %7.3f ms  min %7.3f ms | cpu median %7.3f ms  min %7.3f ms\n", what, median(wall),
              *std::min_element(wall.begin(), wall.end()), median(cpu), *std::min_element(cpu.begin(), cpu.end()));
}

}  // namespace

int main() {
  test_support::TempDir dir;
  build_game_folder(dir);
  const fs::path retail = dir.path() / "_retail_";
  const qm::ManifestDocument manifest = build_catalogue();

  Figures figures;
  std::size_t listed = 0, ready = 0;
  for (int run = 0; run < kRuns + 3; ++run) {
    const Stamp start = stamp();
    const auto installed = qm::addon_scanner::list_installed_addons(retail);
    const Span inventory = since(start);
    const Stamp evaluated = stamp();
    const auto statuses = qm::addon_scanner::evaluate_package_statuses(manifest, installed, retail);
    const Span status = since(evaluated);
    if (run < 3) continue;  // warm the cache first
    figures.inventory.push_back(inventory);
    figures.status.push_back(status);
    figures.both.push_back({inventory.wall_ms + status.wall_ms, inventory.cpu_ms + status.cpu_ms});
    listed = installed.size();
    ready = static_cast<std::size_t>(
        std::count_if(statuses.begin(), statuses.end(), [](const auto& row) { return row.status == "Ready"; }));
  }

  std::printf("inventory scan: %zu add-ons listed, %d icons, %d packages (%zu ready), %d runs, warm cache\n", listed,
              kIcons, kPackages, ready, kRuns);
  print("inventory", figures.inventory);
  print("status evaluation", figures.status);
  print("both", figures.both);
  return 0;
}
