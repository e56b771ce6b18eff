/*
 * Collects the package texts that end up as file or folder names and answers with the first
 * refusal. Paths go to outside_path_refusal, single names to outside_name_refusal with a word for
 * what is being named.
 */
#include "install/package_outside_names.hpp"

#include "common/outside_names.hpp"
#include "common/text/text.hpp"
#include "install/sources/payload_name.hpp"

namespace qm::install {
namespace {

MaybeFailure target_refusal(const InstallTarget& target) {
  if (auto refusal = outside_path_refusal(trim(target.path))) return refusal;
  // A blank add-on folder names none; the archive's own folder name is used then.
  if (target.addon_folder && !is_blank(*target.addon_folder)) {
    if (auto refusal = outside_name_refusal("add-on folder", *target.addon_folder)) return refusal;
  }
  for (const std::string& file : target.expected_files)
    if (auto refusal = outside_path_refusal(file)) return refusal;
  return std::nullopt;
}

}  // namespace

MaybeFailure package_outside_name_refusal(const ManagedPackage& package) {
  if (auto refusal = outside_name_refusal("package id", package.id)) return refusal;
  for (const InstallTarget& target : package.install_targets)
    if (auto refusal = target_refusal(target)) return refusal;
  // Judged for archives too, because whether the payload is an archive is settled only when the
  // download is resolved.
  return outside_name_refusal("file name", single_file_payload_name(package));
}

}  // namespace qm::install
