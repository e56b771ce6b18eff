/*
 * Runs the toolkit download against a fake service on loopback, with a home folder of its own for
 * the cache file. A fetch works out the address, asks the service, checks the answer and writes it
 * to the cache; if the service fails or its answer is rejected, the cached snapshot is checked and
 * used instead. Tests steer this through service faults, environment variables and hand-written
 * cache files. Several fetch once first to fill the cache, while others depend on it being absent.
 * The last test covers storing the result in the app state.
 */
#include "json/codec.hpp"
#include "readiness/toolkit_address.hpp"
#include "readiness/toolkit_session.hpp"
#include "toolkit_fixture.hpp"

#include <gmock/gmock.h>

namespace readiness_tests {
namespace {

using Fault = fake_service::ToolkitRoutes::Fault;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kNoFile = "No such file or directory (os error 2)";

TEST_F(ToolkitTest, AddressComesFromTheToolkitThenTheServerVariableThenTheBuiltInService) {
  struct Case {
    std::optional<std::string> toolkit_url;
    std::optional<std::string> server_url;
    std::string address;
  };
  // The toolkit variable is a whole address, while the server variable gets /v1/toolkit/stable
  // appended. Blanks and trailing slashes are cut first, so "   " and "//" count as empty and the
  // server variable is used. A blank server variable still counts as set: it gives a path without
  // a host, and only an unset one leads to the built-in service.
  const Case cases[] = {
      {"https://guild.example/toolkit//", "https://other.example", "https://guild.example/toolkit"},
      {" https://guild.example/custom ", std::nullopt, "https://guild.example/custom"},
      {"   ", "https://guild.example/", "https://guild.example/v1/toolkit/stable"},
      {"//", "https://guild.example//", "https://guild.example/v1/toolkit/stable"},
      {std::nullopt, " \t", "/v1/toolkit/stable"},
      {std::nullopt, std::nullopt, "https://quillmarrow.example/v1/toolkit/stable"},
  };
  for (const Case& each : cases) {
    env.set("QUILLMARROW_TOOLKIT_URL", each.toolkit_url).set("QUILLMARROW_SERVER_URL", each.server_url);
    EXPECT_EQ(qm::readiness::toolkit_address(), each.address)
        << each.toolkit_url.value_or("(unset)") << " / " << each.server_url.value_or("(unset)");
  }
}

TEST_F(ToolkitTest, ATrustedSnapshotIsReturnedAndReplacesTheCacheInPrettyForm) {
  home.write("appdata/Quillmarrow/toolkit-cache.json", "an older cache");
  const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  ASSERT_TRUE(result.toolkit);
  EXPECT_EQ(*result.toolkit, fake_service::sample_toolkit());
  EXPECT_TRUE(result.errors.empty());
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.source, toolkit_url());
  EXPECT_TRUE(result.synced_at && result.synced_at->ends_with("+00:00"));
  EXPECT_FALSE(result.from_cache);
  // The cache holds the decoded snapshot encoded again in pretty form, not the bytes the service
  // sent.
  EXPECT_EQ(test_support::read_file(cache_path()), qm::json::encode_pretty(fake_service::sample_toolkit()));

  // A cache changed behind the app's back is written again, even for the same snapshot.
  home.write("appdata/Quillmarrow/toolkit-cache.json", "damaged");
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);
  EXPECT_EQ(test_support::read_file(cache_path()), qm::json::encode_pretty(fake_service::sample_toolkit()));
}

TEST_F(ToolkitTest, AFailedFetchFallsBackToAValidCache) {
  // Fills the cache that the cases below fall back to; without it they would end in errors.
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);
  const std::string cached = test_support::read_file(cache_path());
  struct Case {
    Fault fault;
    std::string failure_start;
  };
  // "Server sync failed" covers answers that could not be fetched or parsed, "Server data
  // rejected" those that were parsed but did not pass the checks.
  const Case cases[] = {
      {Fault::not_found, "Server sync failed: "},
      {Fault::server_error, "Server sync failed: "},
      {Fault::malformed_json, "Server sync failed: "},
      {Fault::oversized, "Server sync failed: response body larger than 64 MiB for url ("},
      {Fault::wrong_signature, "Server data rejected: snapshot hash does not match snapshot contents."},
      {Fault::revision_zero, "Server data rejected: revision must be greater than zero."},
      {Fault::newer_app_required,
       "Server data rejected: Toolkit requires app version 0.3.6 or newer. Current app version is 0.3.5."},
  };
  for (const Case& each : cases) {
    toolkit.set_fault(each.fault);
    const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
    ASSERT_TRUE(result.toolkit) << each.failure_start;
    EXPECT_EQ(*result.toolkit, fake_service::sample_toolkit());
    EXPECT_TRUE(result.from_cache);
    EXPECT_TRUE(result.errors.empty());
    // With a usable cache the failure is reported as a warning, not an error: first the reason,
    // then the note that cached data is in use.
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_THAT(result.warnings[0], StartsWith(each.failure_start));
    EXPECT_EQ(result.warnings[1], "Using cached server data.");
    EXPECT_EQ(result.source, toolkit_url());
    EXPECT_TRUE(result.synced_at);
    // A rejected or failed snapshot never touches the cache.
    EXPECT_EQ(test_support::read_file(cache_path()), cached);
  }
  toolkit.set_fault(Fault::not_found);
  EXPECT_THAT(qm::readiness::fetch_toolkit_snapshot().warnings[0], HasSubstr("404"));
  toolkit.set_fault(Fault::malformed_json);
  EXPECT_THAT(qm::readiness::fetch_toolkit_snapshot().warnings[0], HasSubstr(" at line 1 column "));
}

TEST_F(ToolkitTest, WithoutAValidCacheTheSyncFailsWithBothReasons) {
  toolkit.set_fault(Fault::revision_zero);
  qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  EXPECT_FALSE(result.toolkit);
  // Both reasons are joined into one error. The std::string around the literal is needed because
  // two C strings cannot be added with +.
  EXPECT_THAT(result.errors, ElementsAre(std::string("Server data rejected: revision must be greater than zero.; "
                                                     "no valid cache is available: ") +
                                         kNoFile));
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.source, toolkit_url());
  EXPECT_FALSE(result.synced_at);
  EXPECT_FALSE(result.from_cache);
  // A rejected snapshot must not create a cache file either.
  EXPECT_FALSE(std::filesystem::exists(cache_path()));

  // The service still sends revision zero, so this cut-off JSON is now what makes the fallback
  // fail.
  home.write("appdata/Quillmarrow/toolkit-cache.json", "{\"schemaVersion\": 2,");
  result = qm::readiness::fetch_toolkit_snapshot();
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_THAT(result.errors[0], HasSubstr("; no valid cache is available: "));
  EXPECT_THAT(result.errors[0], HasSubstr(" at line 1 column "));
}

TEST_F(ToolkitTest, ACachedSnapshotIsValidatedAgainOnEveryFallback) {
  qm::ToolkitSnapshot officer_broken = fake_service::sample_toolkit();
  officer_broken.packages.back().name = "";
  // Signing has to follow the edit. Otherwise the snapshot would be rejected for its hash and the
  // check of the empty name would not be reached.
  fake_service::sign_toolkit(officer_broken);
  toolkit.set_toolkit(officer_broken);
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);  // a pug never sees that package

  toolkit.set_fault(Fault::not_found);
  // The cache file is unchanged since the accepted fetch; only the tier differs. An officer's
  // catalogue includes the nameless package, so the same file is now refused.
  env.set("QUILLMARROW_VIEWER_TIER", "officer");
  const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  EXPECT_FALSE(result.toolkit);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_THAT(result.errors[0], HasSubstr("; no valid cache is available: LootNotes: name is required."));
}

// An answer accepted once is taken again without checking only for the same viewer tier: the
// catalogue check depends on it.
TEST_F(ToolkitTest, TheSameAnswerIsCheckedAgainForAnotherViewerTier) {
  qm::ToolkitSnapshot officer_broken = fake_service::sample_toolkit();
  officer_broken.packages.back().name = "";
  fake_service::sign_toolkit(officer_broken);
  toolkit.set_toolkit(officer_broken);
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);
  // The second fetch gets an answer that was already accepted for this tier, so the officer's
  // fetch below follows a repeated acceptance.
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);

  env.set("QUILLMARROW_VIEWER_TIER", "officer");
  const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  EXPECT_FALSE(result.toolkit);
  // The service works here, yet the error has two halves: the fresh answer and the cached copy of
  // it fail the same check.
  EXPECT_THAT(result.errors, ElementsAre("Server data rejected: LootNotes: name is required.; no valid cache is "
                                         "available: LootNotes: name is required."));
}

// The answer is read as bytes and the cache as text checked whole first: bytes accepted as an
// answer are not thereby accepted as a cache file.
TEST_F(ToolkitTest, AnAnswerAcceptedAsBytesIsNotTakenForTheSameCacheText) {
  std::string body = qm::json::encode(fake_service::sample_toolkit());
  // Position 1 is just after the opening brace, so the body remains one JSON object with an extra
  // member. The byte 0xff cannot occur in valid UTF-8, and the snapshot's own members, which the
  // signature covers, are untouched.
  body.insert(1, "\"unread\":\"\xff\",");
  toolkit.set_body(body);
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);

  // Replaces the cache written by the fetch above, which was encoded from the snapshot and lacks
  // the extra member.
  home.write("appdata/Quillmarrow/toolkit-cache.json", body);
  toolkit.set_fault(Fault::not_found);
  const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  EXPECT_FALSE(result.toolkit);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_THAT(result.errors[0],
              ::testing::EndsWith("; no valid cache is available: stream did not contain valid UTF-8"));
}

TEST_F(ToolkitTest, ACacheThatCannotBeWrittenOnlyWarns) {
  // A plain file at this path keeps the cache folder from being created. It has to be written
  // before the first fetch, which would otherwise make the folder itself.
  home.write("appdata", "a file where the app data folder belongs");
  const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  ASSERT_TRUE(result.toolkit);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_THAT(result.warnings[0], StartsWith("Server data synced, but cache write failed: "));
  EXPECT_THAT(result.warnings[0], HasSubstr("(os error "));
  EXPECT_FALSE(result.from_cache);
}

TEST_F(ToolkitTest, ASlowServiceIsWaitedFor) {
  toolkit.set_delay(std::chrono::milliseconds(300));
  // The cache is still empty in this test, so a snapshot can only have come from the delayed
  // answer.
  EXPECT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);
}

TEST_F(ToolkitTest, PlainHttpToAnotherHostIsRefusedAndTheCacheUsed) {
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);
  const int requests = toolkit.requests();
  env.set("QUILLMARROW_TOOLKIT_URL", "http://toolkit.example.org/v1/toolkit/stable");
  const qm::ToolkitSyncResult result = qm::readiness::fetch_toolkit_snapshot();
  ASSERT_TRUE(result.toolkit);
  EXPECT_TRUE(result.from_cache);
  EXPECT_THAT(result.warnings[0], StartsWith("Server sync failed: refusing to fetch server data over plain http "
                                             "from toolkit.example.org"));
  // The count is taken from the fixture's own service, so an equal number shows that the refused
  // address was not replaced by a request there.
  EXPECT_EQ(toolkit.requests(), requests);

  // The toolkit variable must be unset, as it would win over the server variable. The blank server
  // variable then leaves an address without a host, which fails to fetch but is still reported as
  // the source.
  env.set("QUILLMARROW_TOOLKIT_URL", std::nullopt).set("QUILLMARROW_SERVER_URL", "  ");
  const qm::ToolkitSyncResult blank = qm::readiness::fetch_toolkit_snapshot();
  EXPECT_EQ(blank.source, "/v1/toolkit/stable");
  EXPECT_TRUE(blank.from_cache);
  EXPECT_THAT(blank.warnings[0], StartsWith("Server sync failed: "));
}

TEST_F(ToolkitTest, SyncStoresTheSnapshotAndEmptiesStatusesOnlyWhenOneCameBack) {
  qm::AppState state;
  // Two default rows serve as a marker: they must survive the failed sync and be gone after the
  // successful one.
  state.with_session([](qm::SessionState& session) { session.statuses.resize(2); });

  // The failing sync has to come first. After a successful one the cache would supply a snapshot
  // and nothing would fail.
  toolkit.set_fault(Fault::server_error);
  const qm::ToolkitSyncResult failed = qm::readiness::sync_toolkit(state, viewer_of("officer"));
  EXPECT_FALSE(failed.toolkit);
  state.with_session([](const qm::SessionState& session) {
    EXPECT_EQ(session.statuses.size(), 2u);
    EXPECT_FALSE(session.toolkit);
    EXPECT_FALSE(session.manifest);
    EXPECT_FALSE(session.toolkit_synced_at);
  });

  toolkit.set_fault(Fault::none);
  // The tier is written with a capital letter, and the package count below shows that it is still
  // treated as member.
  const qm::ToolkitSyncResult synced = qm::readiness::sync_toolkit(state, viewer_of("Member"));
  state.with_session([&](const qm::SessionState& session) {
    EXPECT_TRUE(session.statuses.empty());
    EXPECT_EQ(session.toolkit, synced.toolkit);
    EXPECT_EQ(session.toolkit_synced_at, synced.synced_at);
    // ASSERT_TRUE returns from the lambda only, which is enough to protect the two reads of the
    // manifest after it.
    ASSERT_TRUE(session.manifest);
    EXPECT_EQ(session.manifest->name, "Quillmarrow stable Toolkit");
    // Member: everything but the raider and officer packages.
    EXPECT_EQ(session.manifest->packages.size(), fake_service::sample_toolkit().packages.size() - 2);
  });
}

}  // namespace
}  // namespace readiness_tests
