/*
 * Builds the Lua text of the in-game metadata table and writes it into the companion add-on's
 * folder. The builder writes the header values and feature gates first, then one row per package
 * status, and last the WeakAura and retired-item tables. Everything passes through one line writer
 * that owns the growing buffer. The last two tables come from a process-wide cache guarded by a
 * mutex, keyed by the accepted toolkit, so repeated scans of the same toolkit reuse that text. The
 * package rows are built anew on every call, since installed versions can change between scans.
 */
#include "readiness/generated_packages_lua.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "lua/lua_text.hpp"
#include "model/auth_viewer.hpp"
#include "readiness/accepted_toolkit.hpp"
#include "wow_path/companion_folder.hpp"

#include <memory>
#include <mutex>

namespace qm::readiness {
namespace {

using lua::lua_quote_string;

// Lines of one table: fields at six spaces inside rows at four.
class LuaLines {
 public:
  void line(std::string_view indent, std::string_view text) {
    out_ += indent;
    out_ += text;
    out_ += '\n';
  }
  // The value goes in as raw Lua, which is how true, false, nil and {...} get through unquoted.
  // Text must take text_field instead, or it would be read as Lua code.
  void field(std::string_view key, std::string_view value) {
    out_ += "      ";
    out_ += key;
    out_ += " = ";
    out_ += value;
    out_ += ",\n";
  }
  void text_field(std::string_view key, std::string_view value) { field(key, lua_quote_string(value)); }
  // An absent or empty value writes no line at all, so Lua reads the key as nil rather than as an
  // empty string.
  void text_field_unless_empty(std::string_view key, const std::optional<std::string>& value) {
    if (value && !value->empty()) text_field(key, *value);
  }
  void bool_field(std::string_view key, bool value) { field(key, value ? "true" : "false"); }
  // Two items a and b give {"a", "b"}; an empty list gives {}, so the reader still finds a table
  // to loop over.
  void list_field(std::string_view key, const std::vector<std::string>& items) {
    std::string list = "{";
    for (std::size_t index = 0; index < items.size(); ++index) {
      if (index > 0) list += ", ";
      list += lua_quote_string(items[index]);
    }
    field(key, list + "}");
  }
  void append(std::string_view lines) { out_ += lines; }
  void open_row() { line("    ", "{"); }
  void close_row() { line("    ", "},"); }
  // Moves the buffer out, so it has to be the last call on the object.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// The first "addon" target's folder, else its path when not blank, else the package id.
std::string addon_folder_of(const ManagedPackage& package) {
  // Only the first add-on target counts: the break keeps a later one from being used when the
  // first has neither folder nor path. A folder that is set but empty is returned as it stands,
  // without falling back.
  for (const InstallTarget& target : package.install_targets) {
    if (ascii_lower(target.type) != "addon") continue;
    if (target.addon_folder) return *target.addon_folder;
    if (!is_blank(target.path)) return target.path;
    break;
  }
  return package.id;
}

void package_row(LuaLines& lines, const PackageStatus& status) {
  const ManagedPackage& package = status.package;
  lines.open_row();
  lines.text_field("id", package.id);
  lines.text_field("name", package.name);
  lines.text_field("kind", package.kind);
  lines.text_field("addonFolder", addon_folder_of(package));
  lines.bool_field("required", package.required);
  lines.text_field("requiredVersion", package.version);
  // A package that is not installed gets an empty version string here, while a missing interface
  // number below becomes nil.
  lines.text_field("installedVersion", status.installed_version.value_or(""));
  // Written as a bare number, not text. In a Lua table constructor a nil value leaves the key
  // unset.
  lines.field("installedInterface",
              status.installed_interface ? std::to_string(*status.installed_interface) : std::string("nil"));
  lines.text_field("status", status.status);
  lines.text_field("details", status.details);
  lines.close_row();
}

void weakaura_row(LuaLines& lines, const RequiredWeakAura& weakaura) {
  lines.open_row();
  lines.text_field("id", weakaura.id);
  lines.text_field("name", weakaura.name);
  lines.text_field("version", weakaura.version);
  lines.bool_field("required", weakaura.required);
  const std::string_view fallback = weakaura.required ? "mandatory" : "optional";
  // An explicit enforcement wins over the required flag: required with "optional" set stays
  // "optional", and only an empty one is filled in from the flag.
  lines.text_field("enforcement", weakaura.enforcement.empty() ? fallback : std::string_view(weakaura.enforcement));
  // Two values can come out: "QoL" becomes "qol", and anything else, an empty category included,
  // becomes "core".
  lines.text_field("category", ascii_lower(weakaura.category) == "qol" ? "qol" : "core");
  if (!weakaura.tier.empty()) lines.text_field("tier", weakaura.tier);
  lines.text_field("importString", weakaura.import_string);
  lines.list_field("uids", weakaura.uids);
  lines.text_field_unless_empty("notes", weakaura.notes);
  lines.close_row();
}

void retired_row(LuaLines& lines, const RetiredItem& item) {
  lines.open_row();
  lines.text_field("id", item.id);
  lines.text_field("name", item.name);
  lines.text_field("kind", item.kind);
  lines.text_field("version", item.version);
  lines.text_field("retiredAt", item.retired_at);
  lines.text_field_unless_empty("reason", item.reason);
  lines.text_field_unless_empty("replacementId", item.replacement_id);
  if (!item.target.empty()) lines.text_field("target", item.target);
  lines.list_field("uids", item.uids);
  lines.text_field_unless_empty("notes", item.notes);
  lines.close_row();
}

// The WeakAura and retired-item tables, which depend on the toolkit alone.
std::string toolkit_tables(const std::vector<RequiredWeakAura>& weakauras,
                           const std::vector<RetiredItem>& retired_items) {
  LuaLines lines;
  lines.line("  ", "weakauras = {");
  for (const RequiredWeakAura& weakaura : weakauras) weakaura_row(lines, weakaura);
  lines.line("  ", "},");
  lines.line("  ", "retiredItems = {");
  for (const RetiredItem& item : retired_items) retired_row(lines, item);
  lines.line("  ", "},");
  return lines.take();
}

// Import strings make these tables megabytes long, and every scan of one toolkit writes them
// alike: they are built once per accepted toolkit, and again only for other lists.
struct BuiltTables {
  // Holding the toolkit keeps it alive, so its address cannot be reused by a newer one and
  // comparing pointers is enough to recognise it.
  std::shared_ptr<const ToolkitSnapshot> toolkit;
  std::shared_ptr<const std::string> text;
};
// Guards built_tables; the text it points to is const and is read without the lock.
std::mutex built_tables_mutex;
BuiltTables built_tables;

std::shared_ptr<const std::string> toolkit_tables_of(const GeneratedPackagesInput& input) {
  const std::shared_ptr<const ToolkitSnapshot> accepted = last_accepted_toolkit();
  // The lists are compared by content, because the input carries only references and may come from
  // a snapshot other than the accepted one. Tables for such other lists are built for that call
  // and never cached.
  const bool of_accepted =
      accepted && accepted->weakauras == input.weakauras && accepted->retired_items == input.retired_items;
  if (of_accepted) {
    std::lock_guard lock(built_tables_mutex);
    if (built_tables.toolkit == accepted) return built_tables.text;
  }
  // Built outside the lock, so a long build holds up no other caller. Two threads may then both
  // build the same tables; the later one replaces an equal text, which costs time but changes
  // nothing.
  auto text = std::make_shared<const std::string>(toolkit_tables(input.weakauras, input.retired_items));
  if (of_accepted) {
    std::lock_guard lock(built_tables_mutex);
    built_tables = {accepted, text};
  }
  return text;
}

}  // namespace

// The time is a parameter, so the clock is not read here.
std::string build_generated_packages_lua(const GeneratedPackagesInput& input, std::string_view generated_at) {
  LuaLines lines;
  lines.line("", "-- Generated by Quillmarrow. Manual edits will be overwritten.");
  lines.line("", "QuillmarrowGenerated = {");
  lines.line("  ", "schemaVersion = 3,");
  lines.line("  ", "toolkitVersion = " + lua_quote_string(trim(input.toolkit_version)) + ",");
  lines.line("  ", "generatedAt = " + lua_quote_string(generated_at) + ",");
  lines.line("  ", "viewerTier = " + lua_quote_string(normalize_viewer_tier(input.viewer_tier)) + ",");
  lines.line("  ", "featureGates = {");
  for (const auto& [key, tier] : input.feature_gates) {
    // The bracketed key form is needed because keys such as "raid-coach" contain a hyphen, which a
    // bare Lua key cannot. The map iterates in key order, so equal gates come out in the same
    // order each time.
    lines.line("    ", "[" + lua_quote_string(key) + "] = " + lua_quote_string(tier) + ",");
  }
  lines.line("  ", "},");
  lines.line("  ", "packages = {");
  for (const PackageStatus& status : input.statuses) package_row(lines, status);
  lines.line("  ", "},");
  // The returned pointer lives until the end of this statement, so the text stays valid while it
  // is copied even if another thread replaces the cache meanwhile.
  lines.append(*toolkit_tables_of(input));
  lines.line("", "}");
  return lines.take();
}

Result<std::filesystem::path> write_generated_packages_lua(const std::filesystem::path& retail_folder,
                                                           const GeneratedPackagesInput& input) {
  const std::filesystem::path folder = QM_TRY(wow_path::companion_addon_folder(retail_folder));
  std::filesystem::path file = resolve_ignoring_case(folder, "GeneratedPackages.lua");
  // Rebuilt on every scan: replaced whole, without waiting for the disk.
  QM_TRY(write_file_atomically(file, build_generated_packages_lua(input, now_rfc3339()), MissingFolders::create,
                               Flush::skip));
  return file;
}

}  // namespace qm::readiness
