/*
 * Turns a catalogue of packages and the add-ons found on disk into one status row per package, in
 * catalogue order. evaluate_package_statuses prepares what the packages share: the index of
 * installed add-ons, the view of the game folder and the pin refusals. evaluate_package_status
 * then sends each package either to evaluate_addon, which compares it with the TOC record found,
 * or to evaluate_targets, which has only the probed files to go by. Both end in a RowBuilder
 * method that fills the row.
 */
#include "addon_scanner/package_status_evaluation.hpp"

#include "addon_scanner/addon_version_order.hpp"
#include "addon_scanner/target_probe.hpp"
#include "common/files/path_helpers.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"
#include "manifest/validation.hpp"
#include "model/package_source_kinds.hpp"
#include "model/package_status_words.hpp"

#include <algorithm>
#include <memory>
#include <mutex>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

bool is_addon_target(const InstallTarget& target) { return equals_ignoring_ascii_case(target.type, "addon"); }

bool is_ascii_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Versions that follow a branch or a build stamp instead of a release.
bool is_floating_version(std::string_view version) {
  version = trim(version);
  if (version.empty() || equals_ignoring_ascii_case(version, "main") || equals_ignoring_ascii_case(version, "latest"))
    return true;
  // "build-" alone is six characters long and does not count; something must follow it.
  if (version.size() > 6 && version.starts_with("build-")) return true;
  // Eight digits, a dot and six digits, as in "12345678.123456". The length is tested first, so
  // index 8 exists and exactly six characters follow the dot.
  return version.size() == 15 && version[8] == '.' && is_ascii_digits(version.substr(0, 8)) &&
         is_ascii_digits(version.substr(9));
}

// The folder the package is looked up by, read the same way its target is probed, so a
// trailing separator or a blank folder field never hides an installed add-on.
std::string_view addon_folder_name(const ManagedPackage& package) {
  // The first add-on target names the folder. Without one, as for a package that is an add-on by
  // its kind alone, the trimmed id serves instead.
  const auto target = std::find_if(package.install_targets.begin(), package.install_targets.end(), is_addon_target);
  if (target == package.install_targets.end()) return trim(package.id);
  return addon_target_folder_name(*target);
}

// Builds the rows for one package so that a pin refusal limits them all alike: while it is set,
// can_install is false and a row that would offer install or update asks for attention or review
// instead. The package and the refusal are held by reference, so a builder must not outlive
// either.
class RowBuilder {
 public:
  RowBuilder(const ManagedPackage& package, const MaybeFailure& pin_refusal)
      : package_(package), reason_(pin_refusal) {}

  PackageStatus not_installed() const {
    return absent_row(reason_ ? *reason_ : "Not installed; ready for Quillmarrow install.");
  }
  PackageStatus missing_files(const std::string& list) const {
    return absent_row(reason_ ? "Missing target: " + list + ". " + *reason_ : "Missing target: " + list);
  }
  // A target whose path would leave the game folder is neither probed nor installed.
  PackageStatus refused(const std::string& refusal) const {
    // Takes status and needs_update from the absent row, then overrides the rest, so even a
    // package without a pin refusal cannot be installed into such a target.
    PackageStatus row = absent_row(refusal);
    row.can_install = false;
    row.action = package_action_word::needs_attention;
    return row;
  }
  PackageStatus current(const AddonTocInfo& addon, std::string note) const {
    PackageStatus row = base(package_status_word::ready, package_action_word::none, std::move(note));
    row.is_installed = true;
    row.installed_version = addon.version;
    row.installed_interface = addon.interface;
    return row;
  }
  PackageStatus outdated(const AddonTocInfo& addon, std::vector<std::string> parts) const {
    // Comes after the reasons for the update, so the joined details end with why it cannot be
    // installed.
    if (reason_) parts.push_back(*reason_);
    PackageStatus row =
        base(package_status_word::update_required,
             can_install() ? package_action_word::update : package_action_word::needs_attention, join(parts, " "));
    row.is_installed = true;
    row.needs_update = true;
    row.installed_version = addon.version;
    row.installed_interface = addon.interface;
    return row;
  }
  PackageStatus undefined() const {
    return base(package_status_word::unknown,
                can_install() ? package_action_word::install : package_action_word::review,
                "No supported install target was defined.");
  }
  PackageStatus verified(std::string installed_version, std::string details) const {
    PackageStatus row = base(package_status_word::ready, package_action_word::none, std::move(details));
    row.is_installed = true;
    row.installed_version = std::move(installed_version);
    return row;
  }

 private:
  bool can_install() const { return !reason_; }

  PackageStatus base(std::string_view status, std::string_view action, std::string details) const {
    PackageStatus row;
    row.package = package_;
    row.status = status;
    row.action = action;
    row.details = std::move(details);
    row.can_install = can_install();
    return row;
  }
  PackageStatus absent_row(std::string details) const {
    PackageStatus row =
        base(package_.required ? package_status_word::missing : package_status_word::optional_missing,
             can_install() ? package_action_word::install : package_action_word::needs_attention, std::move(details));
    // An absent package counts as needing an update only when it is required.
    row.needs_update = package_.required;
    return row;
  }

  const ManagedPackage& package_;
  const MaybeFailure& reason_;
};

struct ProbeOutcome {
  std::vector<TargetProbe> probes;
  std::string refusal;
  std::string missing;  // the "Missing target: {}" list text; empty when every probe passed
};

// Probes the targets that `keep` selects. All of them are probed before the texts are joined, so
// these cover every failing target and not just the first. When `keep` selects none, both texts
// stay empty and the callers go on as if all had passed.
template <typename Filter>
ProbeOutcome probe_targets(const GameFolderView& game_folder, const std::vector<InstallTarget>& targets, Filter keep) {
  ProbeOutcome outcome;
  for (const InstallTarget& target : targets)
    if (keep(target)) outcome.probes.push_back(probe_addon_target(game_folder, target));
  std::vector<std::string> refusals;
  // Points into outcome.probes, which must not grow from here until the labels are joined.
  std::vector<const TargetProbe*> failing;
  for (const TargetProbe& probe : outcome.probes) {
    // A refused target goes only into the refusals, so it is not reported as missing as well.
    if (!probe.refusal.empty()) refusals.push_back(probe.refusal);
    else if (!probe.passes()) failing.push_back(&probe);
  }
  outcome.refusal = join(refusals, " ");
  outcome.missing = join(join_entry_labels(failing), ", ");
  return outcome;
}

PackageStatus evaluate_addon(const ManagedPackage& package, const InstalledIndex& installed,
                             const GameFolderView* game_folder, const RowBuilder& rows) {
  const std::string_view folder = addon_folder_name(package);
  if (auto refusal = outside_path_refusal(folder)) return rows.refused(*refusal);
  // The key has to be lowered with the same function as in index_installed_addons, or an installed
  // add-on would not be found.
  const auto found = installed.find(unicode_lower(with_forward_slashes(folder)));
  if (found == installed.end()) return rows.not_installed();
  const AddonTocInfo& addon = *found->second;

  if (game_folder) {
    // Add-on targets without expected files are not probed: the record found in the index is
    // enough for them. Targets of other types are left out as well.
    const ProbeOutcome outcome = probe_targets(*game_folder, package.install_targets, [](const InstallTarget& target) {
      return is_addon_target(target) && !target.expected_files.empty();
    });
    if (!outcome.refusal.empty()) return rows.refused(outcome.refusal);
    if (!outcome.missing.empty()) return rows.missing_files(outcome.missing);
  }

  bool outdated = false;
  std::string note;
  // A floating version gives nothing to compare with, and an external package without a TOC
  // version nothing to compare; in both cases `outdated` stays false. For any other package a
  // blank TOC version ranks below the catalogue's version and is reported as outdated.
  if (is_floating_version(package.version)) {
    note = "Installed; toolkit version is floating.";
  } else if (equals_ignoring_ascii_case(package.source.type, package_source_kind::external) &&
             (!addon.version || is_blank(*addon.version))) {
    note = "Installed; external version could not be verified from TOC metadata.";
  } else {
    outdated = compare_addon_versions(addon.version, package.version) < 0;
    note = "Installed and current.";
  }
  // Judged apart from the version, so a package with a floating version can still need an update.
  // With 300 required, an interface of 200 or none at all is old; 300 and 400 are not.
  const bool interface_old =
      package.required_interface && (!addon.interface || *addon.interface < *package.required_interface);
  if (!outdated && !interface_old) return rows.current(addon, std::move(note));

  // Both reasons can hold at once: "Installed 1.2; latest is 1.3. Interface 200 is older than
  // required 300."
  std::vector<std::string> parts;
  if (outdated)
    parts.push_back("Installed " + addon.version.value_or("unknown") + "; latest is " + package.version + ".");
  if (interface_old)
    parts.push_back("Interface " + (addon.interface ? std::to_string(*addon.interface) : std::string("unknown")) +
                    " is older than required " + std::to_string(*package.required_interface) + ".");
  return rows.outdated(addon, std::move(parts));
}

PackageStatus evaluate_targets(const ManagedPackage& package, const GameFolderView* game_folder,
                               const RowBuilder& rows) {
  // Without a game folder or a target nothing can be probed, so the row says unknown, not missing.
  // The pointer is dereferenced only after this test.
  if (!game_folder || package.install_targets.empty()) return rows.undefined();
  const ProbeOutcome outcome =
      probe_targets(*game_folder, package.install_targets, [](const InstallTarget&) { return true; });
  if (!outcome.refusal.empty()) return rows.refused(outcome.refusal);
  if (!outcome.missing.empty()) return rows.missing_files(outcome.missing);

  std::uint64_t total = 0;
  bool all_expected = true;
  std::vector<std::string> labels;
  for (const TargetProbe& probe : outcome.probes) {
    total += probe.foundCount;
    // A single target without an expected count switches the details to the general wording, since
    // the total is then no longer a count of expected files alone.
    all_expected = all_expected && probe.expectedCount.has_value();
    labels.push_back(probe.label);
  }
  // std::unique drops only equal neighbours, so the labels are sorted first: "B", "A", "B" becomes
  // "A, B".
  std::sort(labels.begin(), labels.end());
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  const std::string label_list = join(labels, ", ");
  const std::string count = std::to_string(total);
  // Version "1.4" with 12 files found gives "1.4 verified (12 files)"; a blank version gives
  // "verified (12 files)".
  std::string installed_version =
      (is_blank(package.version) ? std::string("verified") : package.version + " verified") + " (" + count + " files)";
  std::string details = all_expected ? "Verified " + count + " expected files in " + label_list + "."
                                     : "Verified installed files in " + label_list + ".";
  return rows.verified(std::move(installed_version), std::move(details));
}

// Whether each package of a catalogue may be installed as it stands. The check parses the
// packages' addresses, and every scan of one catalogue asks it the same: it runs once per catalogue.
struct PinRefusals {
  // The copy is what a later catalogue is compared with; refusals[i] belongs to packages[i].
  std::vector<ManagedPackage> packages;
  std::vector<MaybeFailure> refusals;
};

// Guards the pointer below, not what it points to: the stored result is const, so callers read
// their shared copy without the lock.
std::mutex pin_refusals_mutex;
std::shared_ptr<const PinRefusals> last_pin_refusals;

std::shared_ptr<const PinRefusals> pin_refusals(const std::vector<ManagedPackage>& packages) {
  {
    std::lock_guard lock(pin_refusals_mutex);
    if (last_pin_refusals && last_pin_refusals->packages == packages) return last_pin_refusals;
  }
  // The checks run without the lock. Two threads with the same new catalogue may both do the work;
  // the last to finish is cached, and each returns its own complete result.
  auto checked = std::make_shared<PinRefusals>();
  checked->packages = packages;
  checked->refusals.reserve(packages.size());
  for (const ManagedPackage& package : packages) checked->refusals.push_back(manifest::check_sha256_pinned(package));
  std::lock_guard lock(pin_refusals_mutex);
  last_pin_refusals = checked;
  return checked;
}

}  // namespace

InstalledIndex index_installed_addons(const std::vector<AddonTocInfo>& installed) {
  InstalledIndex index;
  index.reserve(installed.size());
  // Stores the address of each record, so `installed` must stay alive and unchanged while the
  // index is in use. Of folder names that lower-case alike, the last one listed wins.
  for (const AddonTocInfo& addon : installed) index.insert_or_assign(unicode_lower(addon.folderName), &addon);
  return index;
}

PackageStatus evaluate_package_status(const ManagedPackage& package, const InstalledIndex& installed,
                                      const GameFolderView* game_folder, const MaybeFailure& pin_refusal) {
  const RowBuilder rows(package, pin_refusal);
  // One add-on target is enough, and so is the kind: a package of kind "external" with no add-on
  // target is still looked up among the installed add-ons, by its id.
  const bool addon_evaluation =
      std::any_of(package.install_targets.begin(), package.install_targets.end(), is_addon_target) ||
      equals_ignoring_ascii_case(package.kind, "addon") || equals_ignoring_ascii_case(package.kind, "external");
  return addon_evaluation ? evaluate_addon(package, installed, game_folder, rows)
                          : evaluate_targets(package, game_folder, rows);
}

std::vector<PackageStatus> evaluate_package_statuses(const ManifestDocument& manifest,
                                                     const std::vector<AddonTocInfo>& installed,
                                                     const std::optional<fs::path>& retail_folder) {
  const InstalledIndex index = index_installed_addons(installed);
  std::optional<GameFolderView> game_folder;
  if (retail_folder) game_folder.emplace(*retail_folder);
  // This shared pointer keeps the refusals alive through the loop, even if another thread replaces
  // the cached result meanwhile.
  const std::shared_ptr<const PinRefusals> pins = pin_refusals(manifest.packages);
  std::vector<PackageStatus> statuses;
  statuses.reserve(manifest.packages.size());
  for (std::size_t index_in_catalogue = 0; index_in_catalogue < manifest.packages.size(); ++index_in_catalogue) {
    // Without a game folder an add-on is judged by its TOC record alone, and any other package
    // comes out as unknown.
    statuses.push_back(evaluate_package_status(manifest.packages[index_in_catalogue], index,
                                               game_folder ? &*game_folder : nullptr,
                                               pins->refusals[index_in_catalogue]));
  }
  return statuses;
}

}  // namespace qm::addon_scanner
