/*
 * Rebuilds the JSON text a toolkit signature covers and compares its SHA-256 with the signature
 * received. The text is assembled by hand from an opening part, the weakauras and a closing part,
 * because a change in member order, names or spacing gives another digest. One function joins the
 * parts into a whole text, while the matching hashes them piece by piece; both must yield the same
 * bytes for a form.
 */
#include "readiness/toolkit_signature.hpp"

#include "common/sha256_text.hpp"
#include "common/text/text.hpp"
#include "json/codec.hpp"

namespace qm::readiness {
namespace {

std::string finish(Sha256& digest) { return "sha256:" + digest.finish_hex(); }

// The members every form starts with, up to and including `packages`; no closing brace.
std::string packages_prefix(const ToolkitSnapshot& snapshot) {
  // The schema version is a literal here, not the snapshot's field; the validation refuses any
  // value but 2 before it checks the signature.
  std::string text = "{\"schemaVersion\":2";
  text += ",\"toolkitId\":" + json::encode(std::string_view(snapshot.toolkit_id));
  text += ",\"channel\":" + json::encode(std::string_view(snapshot.channel));
  text += ",\"version\":" + json::encode(std::string_view(snapshot.version));
  text += ",\"revision\":" + json::encode(snapshot.revision);
  text += ",\"publishedAt\":" + json::encode(std::string_view(snapshot.published_at));
  text += ",\"minAppVersion\":" + json::encode(std::string_view(snapshot.min_app_version));
  text += ",\"packages\":" + json::encode(snapshot.packages);
  return text;
}

std::string weakauras_member(const ToolkitSnapshot& snapshot, SignedForm form) {
  if (form == SignedForm::basic_weakauras) {
    return ",\"weakauras\":" + json::encode(weakauras_without_category_and_tier(snapshot.weakauras));
  }
  return ",\"weakauras\":" + json::encode(snapshot.weakauras);
}

// The members after `weakauras`, with the closing brace.
std::string lists_suffix(const ToolkitSnapshot& snapshot) {
  std::string text;
  // An empty list drops its member altogether. Writing "[]" instead would change the digest.
  if (!snapshot.presets.empty()) text += ",\"presets\":" + json::encode(snapshot.presets);
  if (!snapshot.retired_items.empty()) text += ",\"retiredItems\":" + json::encode(snapshot.retired_items);
  if (!snapshot.mplus_trash_saved_variables.empty()) {
    text += ",\"mplusTrashSavedVariables\":" + json::encode(snapshot.mplus_trash_saved_variables);
  }
  return text + "}";
}

}  // namespace

std::string signed_text(const ToolkitSnapshot& snapshot, SignedForm form) {
  if (form == SignedForm::packages_only) return packages_prefix(snapshot) + "}";
  return packages_prefix(snapshot) + weakauras_member(snapshot, form) + lists_suffix(snapshot);
}

std::string sha256_signature(std::string_view text) {
  Sha256 digest;
  digest.update(text);
  return finish(digest);
}

bool signature_matches(const ToolkitSnapshot& snapshot) {
  const std::string_view received = trim(snapshot.signature);
  // A blank signature matches no form, so an unsigned snapshot fails without any hashing.
  if (received.empty()) return false;

  // The forms share their opening members: hash them once and branch off copies.
  Sha256 prefix;
  prefix.update(packages_prefix(snapshot));

  std::string suffix;
  for (const SignedForm form : {SignedForm::full, SignedForm::basic_weakauras}) {
    // Each try continues from a copy. The prefix digest itself is not finished, so it stays usable
    // for the next form.
    Sha256 digest(prefix);
    digest.update(weakauras_member(snapshot, form));
    // Built once and shared by both forms. It ends in "}" and so is not empty once built, which
    // lets emptiness mean "not built yet".
    if (suffix.empty()) suffix = lists_suffix(snapshot);
    digest.update(suffix);
    if (equals_ignoring_ascii_case(finish(digest), received)) return true;
  }
  // The packages-only form closes the object right after the packages.
  Sha256 digest(prefix);
  digest.update("}");
  return equals_ignoring_ascii_case(finish(digest), received);
}

}  // namespace qm::readiness
