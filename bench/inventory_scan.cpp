// Times the add-on inventory and the package status evaluation on a large synthetic game folder,
// warm cache: 500 add-ons with a realistic mix of TOC names, 5,000 icons and 300 packages. Beside
// them it runs a minimal scanner built here from bare system calls, doing only what the two parts
// cannot do without: for the inventory one listing per folder and one read of the chosen TOC with
// its header lines picked out; for the status one look-up per expected file, one listing of
// Interface/ICONS and one walk of each folder whose files are counted. The two run alternately in
// one process, so both see the same machine, and each part is printed with its ratio.
#include "addon_scanner/installed_addons.hpp"
#include "addon_scanner/package_status_evaluation.hpp"
#include "support/temp_dir.hpp"
#include "support/timing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kAddons = 500;
constexpr int kIcons = 5000;
constexpr int kPackages = 300;
constexpr int kRuns = 50;
constexpr int kWarmup = 3;

std::string addon_name(int i) { return "GuildAddon" + std::to_string(i); }

std::string toc_text(int i) {
  return "## Interface: 110000, 110002\r\n## Title: |cff00ff00Guild Addon " + std::to_string(i) +
         "|r\r\n## Version: 1." + std::to_string(i % 7) +
         ".0\r\n## Author: Officer\r\n## Notes: Raid helper\r\n"
         "## Dependencies: LibStub, CallbackHandler-1.0\r\n## SavedVariables: GuildAddonDB\r\n\r\nlibs\\LibStub.lua\r\n"
         "Core.lua\r\nOptions.lua\r\nLocales\\enUS.lua\r\n";
}

// Of every ten folders, six have a TOC named exactly like the folder, three have only suffixed
// ones and one differs in letter case. For 500 folders that makes 300, 150 and 50, so a scanner
// has to take each of its ways of choosing a TOC.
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
  // The icons are empty because only their names and number matter to the scans.
  for (int i = 0; i < kIcons; ++i) dir.write("_retail_/Interface/ICONS/icon_" + std::to_string(i) + ".blp", "");
  for (int i = 0; i < 20; ++i) dir.write("_retail_/Fonts/font" + std::to_string(i) + ".ttf", "");
}

// Every package has one target: 240 add-ons, then 30 icon packages, then 30 font packages. The
// shares with and without expected files decide which branch of minimal::status() each one takes.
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
      // Packages point at every second folder. Multiples of 11 are moved past the last one: i = 10
      // gives folder 20, which exists, while i = 11 gives 22 + 1000 = 1022, which does not. That
      // leaves 22 of the 240 not installed.
      target.path = addon_name(i * 2 + (i % 11 == 0 ? 1000 : 0));
      if (i % 2 == 0) target.expected_files = {"Core.lua", "Locales/enUS.lua"};
      package.required_interface = i % 5 == 0 ? 110002 : 100000;
    } else if (i < 270) {
      package.kind = "icons";
      target.type = "icons";
      // Every third icon package is matched by pattern and has to go through the whole icon
      // listing. The others name five files that exist: i = 241 asks for icon_2410.blp to
      // icon_2414.blp.
      if (i % 3 == 0) target.include_pattern = "*.blp";
      else
        for (int k = 0; k < 5; ++k) target.expected_files.push_back("icon_" + std::to_string(i * 10 + k) + ".blp");
    } else {
      package.kind = "asset";
      target.type = "fonts";
      // All 30 font packages share this folder, so a scanner that remembers its count walks it
      // once.
      target.path = "Fonts";
    }
    package.install_targets.push_back(std::move(target));
    manifest.packages.push_back(std::move(package));
  }
  return manifest;
}

// The minimal scanner: bare system calls, ASCII rules, none of the app's guards or texts.
namespace minimal {

// The type comes with the directory listing itself, which spares a stat call per entry.
struct Entry {
  std::string name;
  unsigned char type;
};

// Reads from the descriptor's current position to the end, so it is called once per opened folder.
// The caller keeps ownership of the descriptor.
std::vector<Entry> list(int fd) {
  std::vector<Entry> entries;
  // Aligned because the records are read in place as dirent64.
  alignas(dirent64) char buffer[32768];
  for (;;) {
    const long size = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    // Zero is the end of the folder and a negative value an error; either way the entries gathered
    // so far are returned.
    if (size <= 0) break;
    for (long offset = 0; offset < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      // Records vary in length with the name, so each one says how far the next is.
      offset += entry->d_reclen;
      const std::string_view name = entry->d_name;
      // Without this, count_files_below() would enter "." again and again.
      if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type});
    }
  }
  return entries;
}

// Changes ASCII letters only; the bytes of other UTF-8 characters stay as they are.
std::string lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

// Returns a view into the caller's text, so nothing is copied and the text must outlive it. The
// carriage return is taken off the end only, where CRLF lines leave it.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

struct Addon {
  std::string folder;
  std::string title;
  std::string version;
  std::string dependencies;
  int interface = 0;
};

// Goes through the text line by line and fills the fields of addon for the four keys it knows. A
// key that occurs twice keeps its last value, and a missing one leaves the field as it was.
void read_headers(std::string_view text, Addon& addon) {
  while (!text.empty()) {
    // A last line without a newline gives npos, which min turns into the rest of the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = trim(text.substr(0, end));
    // Steps over the newline too; the limit matters on a last line without one, where end + 1
    // would lie beyond the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.starts_with("##")) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // The line starts with "##", so the colon is at 2 or later and the length cannot go below
    // zero. "## Title: X" gives "title".
    const std::string key = lower(trim(line.substr(2, colon - 2)));
    // Split at the first colon only, so a value may contain more of them.
    const std::string_view value = trim(line.substr(colon + 1));
    // For the interface, atoi stops at the first character that is not a digit: "110000, 110002"
    // gives 110000.
    if (key == "title") addon.title = value;
    else if (key == "version") addon.version = value;
    else if (key == "dependencies") addon.dependencies = value;
    else if (key == "interface") addon.interface = std::atoi(std::string(value).c_str());
  }
}

// The caller lends the buffer, so no TOC needs an allocation for its text. Its size is also the
// limit of what is read from one TOC, since there is a single read.
std::vector<Addon> inventory(const fs::path& retail, std::string& buffer) {
  std::vector<Addon> addons;
  const int addons_fd = ::open((retail / "Interface" / "AddOns").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (addons_fd < 0) return addons;
  for (const Entry& folder : list(addons_fd)) {
    if (folder.type != DT_DIR) continue;
    // Opened relative to the parent's descriptor, so the kernel does not resolve the whole path
    // for each folder.
    const int folder_fd = ::openat(addons_fd, folder.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) continue;
    const std::string own = lower(folder.name) + ".toc";
    const std::vector<Entry> entries = list(folder_fd);
    // Points into entries, which therefore must not change while toc is in use.
    const Entry* toc = nullptr;
    std::string toc_key;
    for (const Entry& entry : entries) {
      const std::string key = lower(entry.name);
      if (!key.ends_with(".toc")) continue;
      // The folder's own name wins over any other TOC and ends the search. Both sides are in lower
      // case, so "guildaddon8.TOC" matches the folder GuildAddon8.
      if (key == own) {
        toc = &entry;
        break;
      }
      // Otherwise the smallest name wins, whatever order the listing has: with "-Classic" and
      // "-Mainline" present, the Classic one is taken.
      if (!toc || key < toc_key) {
        toc = &entry;
        toc_key = key;
      }
    }
    // A folder without a TOC is not an add-on and is left out. One whose TOC cannot be opened is
    // still listed, with only its folder name.
    if (toc) {
      Addon addon{folder.name, {}, {}, {}, 0};
      const int toc_fd = ::openat(folder_fd, toc->name.c_str(), O_RDONLY | O_CLOEXEC);
      if (toc_fd >= 0) {
        const ssize_t size = ::read(toc_fd, buffer.data(), buffer.size());
        if (size > 0) read_headers(std::string_view(buffer.data(), static_cast<std::size_t>(size)), addon);
        ::close(toc_fd);
      }
      addons.push_back(std::move(addon));
    }
    ::close(folder_fd);
  }
  ::close(addons_fd);
  // The kernel lists folders in no useful order. The comparison is by text, so GuildAddon10 comes
  // before GuildAddon2.
  std::sort(addons.begin(), addons.end(),
            [](const Addon& a, const Addon& b) { return lower(a.folder) < lower(b.folder); });
  return addons;
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool is_file(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Calls itself for each subfolder while its own descriptor is still open, so it holds one
// descriptor per level of depth. A folder that cannot be opened counts as zero files, and links
// are neither counted nor followed.
std::size_t count_files_below(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t count = 0;
  for (const Entry& entry : list(fd)) {
    if (entry.type == DT_REG) ++count;
    else if (entry.type == DT_DIR) count += count_files_below(folder / entry.name);
  }
  ::close(fd);
  return count;
}

// Found files per package.
std::vector<std::size_t> status(const qm::ManifestDocument& manifest, const fs::path& retail) {
  const fs::path addons = retail / "Interface" / "AddOns";
  const fs::path icons = retail / "Interface" / "ICONS";
  std::vector<std::string> icon_names;
  // Kept apart from icon_names being empty, so a missing or empty ICONS folder is not opened again
  // for every package.
  bool icons_listed = false;
  // Totals of folders already walked, shared by all packages of this call.
  std::map<fs::path, std::size_t> counted;
  std::vector<std::size_t> found;
  found.reserve(manifest.packages.size());
  for (const qm::ManagedPackage& package : manifest.packages) {
    std::size_t files = 0;
    for (const qm::InstallTarget& target : package.install_targets) {
      const fs::path folder = target.type == "addon"   ? addons / target.path
                              : target.type == "icons" ? icons
                                                       : retail / target.path;
      // Named files come first for every target type: each is looked up on its own and adds one
      // when it exists.
      if (!target.expected_files.empty()) {
        for (const std::string& file : target.expected_files) files += is_file(folder / file);
      } else if (target.type == "icons") {
        if (!icons_listed) {
          const int fd = ::open(icons.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          if (fd >= 0) {
            for (const Entry& entry : list(fd))
              if (entry.type == DT_REG) icon_names.push_back(entry.name);
            ::close(fd);
          }
          icons_listed = true;
        }
        // Drops the leading star and compares name endings: "*.blp" becomes ".blp", and without a
        // pattern "*" leaves an empty ending, which every name has. The pattern must have at least
        // one character, as substr(1) throws on an empty one.
        const std::string suffix = target.include_pattern.value_or("*").substr(1);
        for (const std::string& name : icon_names) files += name.ends_with(suffix);
      } else if (target.type != "addon") {
        // Only the first target on a folder inserts and walks it; later ones add the stored count.
        // An add-on target without expected files reaches no branch and adds nothing.
        auto [entry, inserted] = counted.try_emplace(folder, 0);
        if (inserted) entry->second = count_files_below(folder);
        files += entry->second;
      }
    }
    // One number per package, in the manifest's order, even when nothing was found.
    found.push_back(files);
  }
  return found;
}

}  // namespace minimal

// Wall time and this thread's processor time (user and system): on a busy machine the second
// shows the work itself, the first also the waiting for a processor.
struct Span {
  double wall_ms;
  double cpu_ms;
};

// Counts only the calling thread, so work handed to other threads shows in the wall time alone.
double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Span timed(const std::function<void()>& work) {
  const auto wall = Clock::now();
  const double cpu = thread_cpu_ms();
  work();
  // Values in braces are evaluated from left to right, so the wall time is read first and does not
  // include the second processor clock call.
  return {bench::ms_since(wall), thread_cpu_ms() - cpu};
}

struct Pair {
  std::vector<Span> ours;
  std::vector<Span> minimal;
};

// The ratios divide one median by the other; they are not medians of each run's own ratio. Above 1
// means the app's code took longer than the minimal scanner.
void print(const char* what, const Pair& pair) {
  const auto medians = [](const std::vector<Span>& spans) {
    std::vector<double> wall, cpu;
    for (const Span& span : spans) {
      wall.push_back(span.wall_ms);
      cpu.push_back(span.cpu_ms);
    }
    return std::pair{bench::median(wall), bench::median(cpu)};
  };
  const auto [ours_wall, ours_cpu] = medians(pair.ours);
  const auto [minimal_wall, minimal_cpu] = medians(pair.minimal);
  std::printf("%-10s ours wall %7.3f ms cpu %7.3f ms | minimal wall %7.3f ms cpu %7.3f ms | ratio wall %.2f cpu %.2f\n",
              what, ours_wall, ours_cpu, minimal_wall, minimal_cpu, ours_wall / minimal_wall, ours_cpu / minimal_cpu);
}

}  // namespace

int main() {
  test_support::TempDir dir;
  build_game_folder(dir);
  const fs::path retail = dir.path() / "_retail_";
  const qm::ManifestDocument manifest = build_catalogue();

  Pair inventory, status;
  std::size_t listed = 0, minimal_listed = 0, ready = 0;
  // Made once, outside the timed work, and used again for every TOC of every run.
  std::string buffer(65536, '\0');
  // 53 rounds, of which the first three only warm the caches. The 50 that count are split evenly,
  // 25 with each side going first.
  for (int run = 0; run < kWarmup + kRuns; ++run) {
    std::vector<qm::AddonTocInfo> installed;
    std::vector<minimal::Addon> minimal_installed;
    std::vector<qm::PackageStatus> statuses;
    // Alternate which goes first, so neither always finds the caches the other warmed.
    const auto ours_inventory = [&] { installed = qm::addon_scanner::list_installed_addons(retail); };
    const auto minimal_inventory = [&] { minimal_installed = minimal::inventory(retail, buffer); };
    const auto ours_status = [&] {
      statuses = qm::addon_scanner::evaluate_package_statuses(manifest, installed, retail);
    };
    const auto minimal_status = [&] { (void)minimal::status(manifest, retail); };
    // The index tells what was measured, not when: 0 and 1 are the inventories, 2 and 3 the
    // statuses, in either order of running.
    Span spans[4];
    if (run % 2 == 0) {
      spans[0] = timed(ours_inventory);
      spans[1] = timed(minimal_inventory);
      spans[2] = timed(ours_status);
      spans[3] = timed(minimal_status);
    } else {
      // In both branches the inventories come before the statuses, because ours_status reads the
      // installed list that ours_inventory fills.
      spans[1] = timed(minimal_inventory);
      spans[0] = timed(ours_inventory);
      spans[3] = timed(minimal_status);
      spans[2] = timed(ours_status);
    }
    if (run < kWarmup) continue;
    inventory.ours.push_back(spans[0]);
    inventory.minimal.push_back(spans[1]);
    status.ours.push_back(spans[2]);
    status.minimal.push_back(spans[3]);
    // Overwritten each round, so the figures printed are those of the last run.
    listed = installed.size();
    minimal_listed = minimal_installed.size();
    ready = static_cast<std::size_t>(
        std::count_if(statuses.begin(), statuses.end(), [](const auto& row) { return row.status == "Ready"; }));
  }

  std::printf("inventory scan: %zu add-ons listed (minimal %zu), %d icons, %d packages (%zu ready), %d runs, warm\n",
              listed, minimal_listed, kIcons, kPackages, ready, kRuns);
  print("inventory", inventory);
  print("status", status);
  return 0;
}
