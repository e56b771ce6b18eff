#include "readiness/toolkit_signature.hpp"

#include "common/text.hpp"
#include "json/codec.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace qm::readiness {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext new_context() {
  DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return context;
}

DigestContext copy_context(const DigestContext& from) {
  DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_MD_CTX_copy_ex(context.get(), from.get()) != 1) throw std::runtime_error("SHA-256 is not available");
  return context;
}

void update(const DigestContext& context, std::string_view bytes) {
  EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
}

std::string finish(const DigestContext& context) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  static constexpr char hex[] = "0123456789abcdef";
  std::string text = "sha256:";
  for (unsigned int index = 0; index < length; ++index) {
    text += hex[digest[index] >> 4];
    text += hex[digest[index] & 0x0f];
  }
  return text;
}

// The members every form starts with, up to and including `packages`; no closing brace.
std::string packages_prefix(const ToolkitSnapshot& snapshot) {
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
  if (!snapshot.presets.empty()) text += ",\"presets\":" + json::encode(snapshot.presets);
  if (!snapshot.retired_items.empty()) text += ",\"retiredItems\":" + json::encode(snapshot.retired_items);
  if (!snapshot.mplus_trash_saved_variables.empty()) {
    text += ",\"mplusTrashSavedVariables\":" + json::encode(snapshot.mplus_trash_saved_variables);
  }
  return text + "}";
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

}  // namespace

std::string signed_text(const ToolkitSnapshot& snapshot, SignedForm form) {
  if (form == SignedForm::packages_only) return packages_prefix(snapshot) + "}";
  return packages_prefix(snapshot) + weakauras_member(snapshot, form) + lists_suffix(snapshot);
}

std::string sha256_signature(std::string_view text) {
  const DigestContext context = new_context();
  update(context, text);
  return finish(context);
}

namespace {

bool any_form_matches(const ToolkitSnapshot& snapshot) {
  const std::string_view received = trim(snapshot.signature);
  if (received.empty()) return false;

  // The forms share their opening members: hash them once and branch off copies.
  const DigestContext prefix = new_context();
  update(prefix, packages_prefix(snapshot));

  std::string suffix;
  for (const SignedForm form : {SignedForm::full, SignedForm::basic_weakauras}) {
    const DigestContext context = copy_context(prefix);
    update(context, weakauras_member(snapshot, form));
    if (suffix.empty()) suffix = lists_suffix(snapshot);
    update(context, suffix);
    if (same_ignoring_ascii_case(finish(context), received)) return true;
  }
  const DigestContext context = copy_context(prefix);
  update(context, "}");
  return same_ignoring_ascii_case(finish(context), received);
}

// Every scan checks the snapshot the service sent last time again: remember the last one that
// matched, since the verdict depends on the snapshot alone.
std::mutex last_match_mutex;
std::optional<ToolkitSnapshot> last_match;

}  // namespace

bool signature_matches(const ToolkitSnapshot& snapshot) {
  {
    std::lock_guard lock(last_match_mutex);
    if (last_match && *last_match == snapshot) return true;
  }
  if (!any_form_matches(snapshot)) return false;
  std::optional<ToolkitSnapshot> matched = snapshot;
  std::lock_guard lock(last_match_mutex);
  last_match.swap(matched);
  return true;
}

}  // namespace qm::readiness
