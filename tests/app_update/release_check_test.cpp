// The release check against the fake feed: which releases are offered, and every way a feed
// answer turns into a warning instead of an offer.
#include "app_update/release_check.hpp"

#include "auth/server_address.hpp"
#include "json/codec.hpp"
#include "update_fixture.hpp"

namespace {

using app_update_tests::UpdateTest;
using qm::app_update::fetch_app_update_status;

// Sixty-four hex digits, so records using it pass the format check. The release check downloads
// nothing, so no file has to match it.
const std::string kDigest = "ab" + std::string(62, '0');

// The version goes into the JSON unescaped, so it must not contain quotes or backslashes. The
// record has no sizeBytes, which shows that the size is optional.
std::string release_with_version(const std::string& version) {
  return R"({"platform":"linux","version":")" + version + R"(","url":"https://example.test/Setup.sh","sha256":")" +
         kDigest + R"(","notes":"","publishedAt":""})";
}

// Offered and present are separate because a valid release that is not newer is still reported as
// the latest. The warning is only the beginning of the expected text.
struct FeedCase {
  const char* name;
  std::string body;
  bool offered;
  bool latest_present;
  std::string warning;  // empty: none expected
};

class ReleaseCheck : public UpdateTest {};

TEST_F(ReleaseCheck, AnswersEachFeedRecordAsTheTableSays) {
  const std::string unreachable = "Unable to reach the Quillmarrow update service: ";
  // Versions are compared with the running 0.3.5. By semver order 0.3.6-beta.1 is newer and
  // 0.3.5-rc.1 is older than its own release. Build metadata has no rank in semver, yet 0.3.5+7 is
  // offered here, so a rebuild can reach users. Records that fail a check lose the release
  // altogether and leave one warning.
  const std::vector<FeedCase> cases = {
      {"newer patch", release_with_version("0.3.6"), true, true, ""},
      {"newer pre-release", release_with_version("0.3.6-beta.1"), true, true, ""},
      {"same version", release_with_version("0.3.5"), false, true, ""},
      {"own pre-release", release_with_version("0.3.5-rc.1"), false, true, ""},
      {"rebuild of the same version", release_with_version("0.3.5+7"), true, true, ""},
      {"older", release_with_version("0.3.4"), false, true, ""},
      {"another platform is carried, not checked",
       R"({"platform":"macos","version":"0.4.0","url":"https://example.test/a.pkg","sha256":")" + kDigest + R"("})",
       true, true, ""},
      {"leading v", release_with_version("v0.3.6"), false, false,
       unreachable + "Release version 'v0.3.6' is not a valid semver string."},
      {"version key in another case",
       R"({"Version":"0.3.6","url":"https://example.test/a.sh","sha256":")" + kDigest + R"("})", false, false,
       unreachable + "Release metadata is missing a version."},
      {"no url", R"({"version":"0.3.6","sha256":")" + kDigest + R"("})", false, false,
       unreachable + "Release metadata is missing a download URL."},
      {"ftp url", R"({"version":"0.3.6","url":"ftp://example.test/a.sh","sha256":")" + kDigest + R"("})", false, false,
       unreachable + "Release URL must use http or https."},
      {"no digest", R"({"version":"0.3.6","url":"https://example.test/a.sh"})", false, false,
       unreachable + "Release metadata is missing a valid sha256 digest."},
      {"prefixed digest",
       R"({"version":"0.3.6","url":"https://example.test/a.sh","sha256":"sha256:)" + kDigest + R"("})", false, false,
       unreachable + "Release metadata is missing a valid sha256 digest."},
      {"a text field holding null", R"({"version":"0.3.6","url":null})", false, false, unreachable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    releases.set_feed_body(c.body);
    const auto status = fetch_app_update_status();
    EXPECT_EQ(status.update_available, c.offered);
    EXPECT_EQ(status.latest.has_value(), c.latest_present);
    // Support stays true in the failing rows as well: a bad feed answer does not mean that updates
    // are unsupported.
    EXPECT_TRUE(status.supported);
    EXPECT_EQ(status.current_version, "0.3.5");
    EXPECT_EQ(status.source, releases.feed_url());
    if (c.warning.empty()) {
      // The streamed text is evaluated only when the expectation fails, so front is not called on
      // an empty list.
      EXPECT_TRUE(status.warnings.empty()) << status.warnings.front();
    } else {
      // The count is asserted first because the next line indexes the list.
      ASSERT_EQ(status.warnings.size(), 1u);
      // A prefix is enough because the row with a null field leaves the decoder's own wording
      // open.
      EXPECT_TRUE(status.warnings[0].starts_with(c.warning)) << status.warnings[0];
    }
  }
}

TEST_F(ReleaseCheck, FeedFailuresBecomeOneWarningWithoutARelease) {
  using Fault = fake_service::AppReleaseRoutes::Fault;
  for (const Fault fault : {Fault::not_found, Fault::malformed_json}) {
    releases.set_fault(fault);
    // The status is checked in its encoded form because the reader must find no latest key at all,
    // not one that holds null.
    const std::string json = qm::json::encode(fetch_app_update_status());
    EXPECT_NE(json.find(R"("warnings":["Unable to reach the Quillmarrow update service: )"), std::string::npos) << json;
    EXPECT_EQ(json.find("\"latest\""), std::string::npos) << json;
    EXPECT_NE(json.find(R"("updateAvailable":false)"), std::string::npos);
    EXPECT_NE(json.find(R"("supported":true)"), std::string::npos);
  }
  // The fault is set again because the loop ended on the malformed one.
  releases.set_fault(Fault::not_found);
  EXPECT_NE(fetch_app_update_status().warnings.at(0).find("404 Not Found"), std::string::npos);

  // With the server gone there is no HTTP answer of any kind, which must end in the same warning
  // as a bad answer. This comes last, as nothing can be fetched afterwards.
  service.stop();
  const auto status = fetch_app_update_status();
  ASSERT_EQ(status.warnings.size(), 1u);
  EXPECT_TRUE(status.warnings[0].starts_with("Unable to reach the Quillmarrow update service: ")) << status.warnings[0];
}

TEST_F(ReleaseCheck, WritesTheStatusInItsKeyOrderAndDropsUnknownKeys) {
  // The record mixes what must be dropped with what must be kept: the unknown channel key and the
  // null size disappear, while the upper-case scheme and the padded upper-case digest are accepted
  // and written back exactly as they came. Normalising the digest is left to the download.
  releases.set_feed_body(R"({"channel":"beta","platform":"linux","version":"0.3.6","url":"HTTPS://example.test/a.sh",)"
                         R"("sha256":"  )" +
                         std::string(64, 'F') + R"(  ","notes":"n","publishedAt":"p","sizeBytes":null})");
  auto status = fetch_app_update_status();
  // The time of the check changes with every run, so it is replaced to allow comparing the whole
  // text.
  status.checked_at = "T";
  EXPECT_EQ(
      qm::json::encode(status),
      R"({"currentVersion":"0.3.5","latest":{"platform":"linux","version":"0.3.6","url":"HTTPS://example.test/a.sh",)"
      R"("sha256":"  )" +
          std::string(64, 'F') +
          R"(  ","notes":"n","publishedAt":"p"},"updateAvailable":true,)"
          R"("warnings":[],"checkedAt":"T","source":")" +
          releases.feed_url() + R"(","supported":true})");

  // The values carry no keys and are matched by position: platform, version, address, digest,
  // notes, publication time and, in seventh place, the size.
  releases.set_feed_body(R"(["linux","0.3.6","https://example.test/a.sh",")" + kDigest + R"(","","",42])");
  status = fetch_app_update_status();
  ASSERT_TRUE(status.latest) << status.warnings.at(0);
  EXPECT_EQ(status.latest->size_bytes, 42u) << "the array form is read in the table's order";
}

TEST(ReleaseFeedAddress, ComesFromTheFirstVariableThatHoldsSomething) {
  // A null pointer stands for a variable that is not set, a blank string for one that is set but
  // holds nothing useful. Both must be passed over.
  struct Case {
    const char* update_url;
    const char* server_url;
    std::string expected;
  };
  const std::string builtin = std::string(qm::auth::builtin_server_url()) + "/v1/app/linux/latest";
  // The update address is the complete feed address and loses only spaces and trailing slashes,
  // whereas the server address gets the release path appended. In the second row "///" has nothing
  // left after trimming, so the server address is used instead. If both are empty, the built-in
  // server remains.
  const std::vector<Case> cases = {
      {"  https://feed.test/releases/latest//  ", "https://server.test", "https://feed.test/releases/latest"},
      {"///", "https://server.test/", "https://server.test/v1/app/linux/latest"},
      {nullptr, " https://server.test// ", "https://server.test/v1/app/linux/latest"},
      {"  ", "   ", builtin},
      {nullptr, nullptr, builtin},
  };
  for (const auto& c : cases) {
    test_support::ScopedEnv env;
    // A null pointer cannot become a std::string, so it is turned into nullopt first. The toolkit
    // address is filled in for every case although no row expects it, which shows that it has no
    // influence on the feed.
    env.set("QUILLMARROW_APP_UPDATE_URL", c.update_url ? std::optional<std::string>(c.update_url) : std::nullopt)
        .set("QUILLMARROW_SERVER_URL", c.server_url ? std::optional<std::string>(c.server_url) : std::nullopt)
        .set("QUILLMARROW_TOOLKIT_URL", "https://toolkit.test/v1/toolkit/stable");
    EXPECT_EQ(qm::app_update::release_feed_address(), c.expected);
  }
}

}  // namespace
