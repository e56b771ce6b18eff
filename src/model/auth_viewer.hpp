#pragma once
// The person using the application as the web service sees them, and the viewer tiers
// "pug" < "member" < "raider" < "officer" (any other word, the empty text included, means "pug",
// so an item with an unknown tier is open to everyone). Only `state`, `tier` and
// `lastResolvedAt` mean anything here; the rest is carried through to the page.
#include "json/record.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm {

struct AuthViewer {
  // "signed-in" with a live session, "signed-out" otherwise; other words pass through.
  std::string state;
  std::string tier;
  std::optional<std::string> discord_id;
  std::optional<std::string> username;
  std::optional<std::string> avatar;
  std::vector<std::string> roles;
  std::string method;
  std::optional<std::string> guild_name;
  // When the service last resolved the roles (RFC 3339); drives the 12-hour refresh.
  std::optional<std::string> last_resolved_at;

  friend bool operator==(const AuthViewer&, const AuthViewer&) = default;
};

// The service's answer to the sign-in code exchange. The token never reaches the page.
struct DesktopExchangeResponse {
  std::string session_token;
  AuthViewer viewer;
};

// The viewer tiers, lowest first.
inline constexpr std::array<std::string_view, 4> kViewerTiers = {"pug", "member", "raider", "officer"};
inline constexpr json::WordSet kViewerTierWordSet{"ViewerTier", kViewerTiers};

// Unicode white space trimmed, ASCII letters lower-cased, then one of the four words.
std::string normalize_viewer_tier(std::string_view tier);

bool viewer_tier_at_least(std::string_view viewer_tier, std::string_view required_tier);

// Applied to every viewer the service sends: an empty state becomes "signed-out", the tier is
// normalised, everything else is kept.
AuthViewer normalize_viewer(AuthViewer viewer);

template <>
struct json::Layout<AuthViewer> {
  static constexpr std::string_view name = "AuthViewer";
  static constexpr bool object_only = true;
  static constexpr auto fields = std::tuple{
      json::field("state", &AuthViewer::state),
      json::field("tier", &AuthViewer::tier).one_of(kViewerTierWordSet),
      json::field("discordId", &AuthViewer::discord_id).alias("discord_id"),
      json::field("username", &AuthViewer::username),
      json::field("avatar", &AuthViewer::avatar),
      json::field("roles", &AuthViewer::roles),
      json::field("method", &AuthViewer::method),
      json::field("guildName", &AuthViewer::guild_name).alias("guild_name"),
      json::field("lastResolvedAt", &AuthViewer::last_resolved_at).alias("last_resolved_at"),
  };
};

template <>
struct json::Layout<DesktopExchangeResponse> {
  static constexpr std::string_view name = "DesktopExchangeResponse";
  static constexpr bool object_only = true;
  static constexpr auto fields = std::tuple{
      json::field("sessionToken", &DesktopExchangeResponse::session_token).required(),
      json::field("viewer", &DesktopExchangeResponse::viewer).required(),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<AuthViewer>;
extern template struct json::RecordCodec<DesktopExchangeResponse>;

}  // namespace qm
