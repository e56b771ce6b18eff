// The viewer record and tier rules: the tier opens or locks features, so normalisation matters.
#include "model/auth_viewer.hpp"

#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

// Trims blanks, folds case and then accepts only known tiers; anything else falls back to "pug",
// so an unreadable or invented tier does not gain rights.
TEST(ViewerTier, Normalisation) {
  // The bytes E3 80 80 and C2 A0 are the ideographic and the no-break space in UTF-8, so trimming
  // goes beyond ASCII. A lone FF is not valid UTF-8 and is treated as an unknown tier.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" Officer\t", "officer"},
      {"OFFICER", "officer"},
      {"admin", "pug"},
      {"Pug", "pug"},
      {"", "pug"},
      {"Raider ", "raider"},
      {"member", "member"},
      {"\xe3\x80\x80member\xc2\xa0", "member"},
      {"m\xc3\xa9mber", "pug"},
      {"\xff", "pug"},
  };
  for (const auto& [given, normalized] : cases) EXPECT_EQ(normalize_viewer_tier(given), normalized) << given;
}

// Both sides are normalised first. An unknown or empty requirement such as "wizard" therefore
// counts as "pug", which any tier meets.
TEST(ViewerTier, Comparison) {
  EXPECT_FALSE(viewer_tier_at_least("member", "raider"));
  EXPECT_TRUE(viewer_tier_at_least("raider", "Member"));
  EXPECT_TRUE(viewer_tier_at_least("officer", "officer"));
  EXPECT_TRUE(viewer_tier_at_least("officer", "wizard"));
  EXPECT_TRUE(viewer_tier_at_least("pug", ""));
  EXPECT_FALSE(viewer_tier_at_least("pug", "member"));
}

TEST(AuthViewerRecord, Reading) {
  const auto empty = json::decode<AuthViewer>("{}");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(*empty, AuthViewer{});
  // Decoding leaves the default record as it is; the signed-out state and the lowest tier are
  // filled in by this separate step.
  const AuthViewer normalized = normalize_viewer(*empty);
  EXPECT_EQ(normalized.state, "signed-out");
  EXPECT_EQ(normalized.tier, "pug");

  // Snake case names are accepted beside the camel case ones, a null clears an optional field and
  // an unknown key is skipped.
  const auto aliased = json::decode<AuthViewer>(
      R"({"state":"signed-in","tier":" Officer","discord_id":"42","guild_name":"Marrow","last_resolved_at":"2026-01-01T00:00:00+00:00","username":null,"extra":[1]})");
  ASSERT_TRUE(aliased.ok()) << aliased.error();
  EXPECT_EQ(aliased->discord_id, "42");
  EXPECT_EQ(aliased->guild_name, "Marrow");
  EXPECT_EQ(aliased->last_resolved_at, "2026-01-01T00:00:00+00:00");
  EXPECT_EQ(aliased->username, std::nullopt);
  EXPECT_EQ(aliased->tier, " Officer") << "reading does not normalise";

  // Both spellings fill one field, so they count as a repeat. Column 29 is the closing quote of
  // the second key, which means the error comes before its value is read.
  EXPECT_EQ(json::decode<AuthViewer>(R"({"discord_id":"1","discordId":"1"})").error(),
            "duplicate field `discordId` at line 1 column 29");
  EXPECT_EQ(json::decode<AuthViewer>(R"({"state":null})").error(),
            "invalid type: null, expected a string at line 1 column 13");
  EXPECT_EQ(json::decode<AuthViewer>(R"(["signed-in"])").error(),
            "invalid type: sequence, expected struct AuthViewer at line 1 column 0");
  EXPECT_EQ(json::decode<AuthViewer>(R"({"roles":"raider"})").error(),
            "invalid type: string \"raider\", expected a sequence at line 1 column 17");
}

// Unlike the viewer record, this one has no defaults for its two fields. An empty viewer object is
// accepted, but an absent token is reported at the closing brace, column 13.
TEST(AuthViewerRecord, ExchangeAnswerNeedsTokenAndViewer) {
  const auto answer = json::decode<DesktopExchangeResponse>(R"({"viewer":{"state":"signed-in"},"sessionToken":"t0k"})");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->session_token, "t0k");
  EXPECT_EQ(answer->viewer.state, "signed-in");
  EXPECT_EQ(json::decode<DesktopExchangeResponse>(R"({"viewer":{}})").error(),
            "missing field `sessionToken` at line 1 column 13");
  EXPECT_EQ(json::decode<DesktopExchangeResponse>(R"(["t",{}])").error(),
            "invalid type: sequence, expected struct DesktopExchangeResponse at line 1 column 0");
  EXPECT_EQ(json::decode<DesktopExchangeResponse>(R"({"sessionToken":"a","sessionToken":"b","viewer":{}})").error(),
            "duplicate field `sessionToken` at line 1 column 34");
}

}  // namespace
}  // namespace qm
