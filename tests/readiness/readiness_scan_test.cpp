/*
 * Runs the readiness scan end to end: a toolkit from a fake service or a fallback copy is compared
 * with add-ons in a temporary game folder, and the result, the session and the generated Lua file
 * are checked. Fallback data comes from the disk cache or the session, so several tests prepare or
 * damage one of these before making the server fail. The last test checks the summary text alone,
 * with hand-made rows and no scan.
 */
#include "readiness/readiness_scan.hpp"

#include "json/codec.hpp"
#include "readiness/scan_summary.hpp"
#include "support/fuse_game_disk.hpp"
#include "toolkit_fixture.hpp"

#include <gmock/gmock.h>

#include <fstream>

namespace readiness_tests {
namespace {

using Fault = fake_service::ToolkitRoutes::Fault;
using ::testing::ElementsAre;

class ScanTest : public ToolkitTest {
 protected:
  // A game folder with the given add-ons ("folder" → TOC version).
  std::filesystem::path game_folder(const std::vector<std::pair<std::string, std::string>>& addons) {
    // The path has a space in it, as a real installation's may, so every scan through this helper
    // covers that too.
    const std::filesystem::path retail = home.path() / "Games" / "World of Warcraft" / "_retail_";
    std::filesystem::create_directories(retail / "Interface" / "AddOns");
    for (const auto& [folder, version] : addons) {
      // The TOC file bears its folder's name, and its version line is what the scan compares with
      // the version the toolkit requires.
      home.write("Games/World of Warcraft/_retail_/Interface/AddOns/" + folder + "/" + folder + ".toc",
                 "## Title: " + folder + "\n## Version: " + version + "\n## Interface: 110005\n");
    }
    return retail;
  }

  // The viewer is handed over as a function and not as a value, so the scan decides whether to ask
  // at all. The counter lets tests require one request, or none.
  qm::ScanResult scan(const std::optional<std::string>& folder) {
    qm::readiness::ScanOutcome outcome =
        qm::readiness::run_scan(qm::wow_path::GameFolder::named_by(folder), state, [this] {
          ++viewer_requests;
          return viewer_of("pug")();
        });
    return std::move(outcome.result);
  }

  // Shared by all scans of one test, so a session filled by one scan, or by the test itself, is
  // there for the next.
  qm::AppState state;
  int viewer_requests = 0;
};

// Joins id and status in one text per row, keeping the order of the result, so a single comparison
// covers content and order.
std::vector<std::string> statuses_of(const qm::ScanResult& result) {
  std::vector<std::string> labels;
  for (const qm::PackageStatus& status : result.statuses) labels.push_back(status.package.id + ":" + status.status);
  return labels;
}

TEST_F(ScanTest, JoinsFolderToolkitAndAddonsAndStoresTheResult) {
  // RaidTimers is older than the toolkit requires, and three packages are not installed. Unlisted
  // is installed but not in the toolkit, so it must get no row.
  const std::filesystem::path retail =
      game_folder({{"Quillmarrow", "0.3.5"}, {"QuillmarrowRaid", "1.0.0"}, {"RaidTimers", "0.9.0"}, {"Unlisted", "1"}});
  // The folder given is Interface/AddOns, two levels too deep. The scan must find its way up and
  // report the _retail_ folder.
  const qm::ScanResult result = scan((retail / "Interface" / "AddOns").string());

  EXPECT_EQ(result.retail_path, retail.string());
  EXPECT_EQ(result.toolkit, fake_service::sample_toolkit());
  ASSERT_TRUE(result.manifest);
  EXPECT_EQ(result.manifest->name, "Quillmarrow stable Toolkit");
  EXPECT_THAT(statuses_of(result),
              ElementsAre("Quillmarrow:Ready", "QuillmarrowRaid:Ready", "RaidTimers:Update Required",
                          "NoteBoard:Optional Missing", "BossMods:Missing", "ClassColours:Optional Missing"));
  EXPECT_TRUE(result.cleanup_suggestions.empty());
  EXPECT_TRUE(result.latest_warnings.empty());
  const std::filesystem::path metadata = retail / "Interface" / "AddOns" / "Quillmarrow" / "GeneratedPackages.lua";
  EXPECT_EQ(result.metadata_path, metadata.string());
  // The two are RaidTimers, which needs an update, and BossMods, which is missing. NoteBoard and
  // ClassColours are optional and do not count.
  EXPECT_EQ(result.summary, "Scan complete. 2 required packages need attention. Generated in-game metadata: " +
                                metadata.string() + ".");
  const std::string lua = test_support::read_file(metadata);
  // The gates of the metadata are merged; the result keeps the snapshot's own.
  EXPECT_NE(lua.find("[\"boss-tools\"] = \"member\",\n    [\"developer\"] = \"officer\",\n"
                     "    [\"raid-coach\"] = \"officer\",\n    [\"raid-signups\"] = \"pug\","),
            std::string::npos);
  // The file holds "pug" for this gate while the snapshot says "member", so the merging must work
  // on a copy and not on the result's toolkit.
  EXPECT_EQ(result.toolkit->feature_gates.at("raid-signups"), "member");
  EXPECT_EQ(viewer_requests, 1);

  // The session must hold the same data as the answer, since later work such as a report export or
  // a fallback uses the session.
  state.with_session([&](const qm::SessionState& session) {
    EXPECT_EQ(session.toolkit, result.toolkit);
    EXPECT_EQ(session.manifest, result.manifest);
    EXPECT_EQ(session.statuses, result.statuses);
    EXPECT_EQ(session.last_retail_path, result.retail_path);
    EXPECT_EQ(session.toolkit_synced_at, result.latest_checked_at);
  });
  ASSERT_TRUE(result.latest_checked_at);
  EXPECT_TRUE(result.latest_checked_at->ends_with("+00:00"));
}

// The game on an exFAT drive, its folders spelled by the player's own tools: any spelling opens
// there, so the scan must read and name what the folder lists, and see an add-on replaced.
TEST_F(ScanTest, AGameFolderOnExfatIsReadAndNamedAsItsFoldersListIt) {
  const test_support::FuseGameDisk disk(test_support::FuseFileSystem::exfat);
  // Mounting can fail where the system does not allow it; the test is then skipped with the reason
  // instead of failing.
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  const std::filesystem::path retail = disk.path() / "_retail_";
  // Deletes the add-on's folder and makes it anew, as an installer might, instead of editing the
  // file in place. The stream is a temporary, so the TOC is closed and complete when its statement
  // ends.
  const auto addon = [&](const std::string& folder, const std::string& version) {
    const std::filesystem::path toc = retail / "interface/Addons" / folder / (folder + ".toc");
    std::filesystem::remove_all(toc.parent_path());
    std::filesystem::create_directories(toc.parent_path());
    std::ofstream(toc) << "## Title: " << folder << "\n## Version: " << version << "\n## Interface: 110005\n";
  };
  addon("Quillmarrow", "0.3.5");
  addon("RaidTimers", "0.9.0");
  // Spelled as the folders were created, "interface/Addons". A scan that simply appended
  // "Interface/AddOns" would open the same file on exFAT but report another path.
  const std::filesystem::path metadata = retail / "interface/Addons/Quillmarrow/GeneratedPackages.lua";

  qm::ScanResult result = scan(retail.string());
  EXPECT_EQ(result.metadata_path, metadata.string());
  EXPECT_THAT(statuses_of(result), ::testing::Contains("RaidTimers:Update Required"));
  // Goes from an outdated to a sufficient version. The second scan must read the new TOC; reusing
  // what it learned from the first would still say Update Required.
  addon("RaidTimers", "1.0.0");
  result = scan(retail.string());
  EXPECT_EQ(result.metadata_path, metadata.string());
  EXPECT_THAT(statuses_of(result), ::testing::Contains("RaidTimers:Ready"));
}

TEST_F(ScanTest, WithoutAnyServerDataItStopsAndLeavesTheSessionAlone) {
  // The home is new and the session empty, so once the server fails there is neither a cached copy
  // nor a held one to use.
  toolkit.set_fault(Fault::not_found);
  const std::filesystem::path retail = game_folder({});
  const qm::ScanResult result = scan(retail.string());
  EXPECT_EQ(result.summary, "Sync server data before scanning.");
  ASSERT_EQ(result.latest_warnings.size(), 1u);
  EXPECT_THAT(result.latest_warnings[0], ::testing::HasSubstr("; no valid cache is available: "));
  EXPECT_EQ(result.retail_path, retail.string());
  EXPECT_FALSE(result.toolkit || result.manifest || result.latest_checked_at || result.metadata_path);
  EXPECT_TRUE(result.statuses.empty());
  // The scan stops before it needs the viewer, so it must not spend a request on one.
  EXPECT_EQ(viewer_requests, 0);
  EXPECT_FALSE(std::filesystem::exists(retail / "Interface" / "AddOns" / "Quillmarrow"));
  // Nothing is stored, not even the folder, so a scan that could not run leaves no half-filled
  // session behind.
  state.with_session([](const qm::SessionState& session) {
    EXPECT_FALSE(session.toolkit || session.manifest || session.last_retail_path);
  });
  // Values that are not there are written as null or as an empty list and never left out, so the
  // page finds the same keys as after a full scan.
  const std::string answer = qm::json::encode(result);
  EXPECT_TRUE(answer.starts_with(R"({"retailPath":")")) << answer;
  EXPECT_NE(answer.find(R"("toolkit":null,"manifest":null,"statuses":[],"cleanupSuggestions":[],)"), std::string::npos);
  EXPECT_NE(answer.find(R"("latestCheckedAt":null,"metadataPath":null,"summary":)"), std::string::npos);
}

TEST_F(ScanTest, FallsBackToTheSessionsServerData) {
  qm::ToolkitSnapshot held = fake_service::sample_toolkit();
  // A version that the service does not serve, so the copy from the session cannot be mistaken for
  // a fresh one.
  held.version = "held";
  toolkit.set_fault(Fault::server_error);
  // The first round has a sync time and reports it. The second has none and falls back to the
  // snapshot's published_at.
  for (const std::optional<std::string>& synced_at :
       {std::optional<std::string>("2026-12-14T10:00:00+00:00"), std::optional<std::string>()}) {
    // Set again in each round, because the scan before it may have changed the session.
    state.with_session([&](qm::SessionState& session) {
      session.toolkit = held;
      session.toolkit_synced_at = synced_at;
    });
    const qm::ScanResult result = scan(std::nullopt);
    EXPECT_EQ(result.toolkit, held);
    ASSERT_EQ(result.latest_warnings.size(), 2u);
    EXPECT_THAT(result.latest_warnings[0], ::testing::StartsWith("Server sync failed: "));
    EXPECT_EQ(result.latest_warnings[1], "Using current server data from this session.");
    EXPECT_EQ(result.latest_checked_at, synced_at.value_or(held.published_at));
    EXPECT_FALSE(result.retail_path);
  }
}

TEST_F(ScanTest, NoFolderMeansNoFilesAndEveryPackageJudgedAgainstNothing) {
  // An empty text counts as no folder. All four required packages are then missing, and the scan
  // still completes.
  const qm::ScanResult result = scan("");
  EXPECT_FALSE(result.retail_path);
  EXPECT_FALSE(result.metadata_path);
  EXPECT_EQ(result.summary, "Scan complete. 4 required packages need attention.");
  EXPECT_EQ(result.statuses.size(), 6u);
  // Searches the whole temporary home and not just one likely place, so a file written to a wrong
  // folder would be found too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
    EXPECT_NE(entry.path().filename(), "GeneratedPackages.lua");
  }
  state.with_session([](const qm::SessionState& session) { EXPECT_FALSE(session.last_retail_path); });
}

TEST_F(ScanTest, CacheFallbackAndMetadataBothReachTheSummary) {
  qm::ToolkitSnapshot one_package = fake_service::sample_toolkit();
  one_package.packages.resize(1);  // the companion add-on, required
  // Signed again because dropping packages changed the contents; the old signature would no longer
  // match.
  fake_service::sign_toolkit(one_package);
  toolkit.set_toolkit(one_package);
  // A good fetch puts the snapshot in the disk cache. It must come before the fault is set, or the
  // scan below would have nothing to fall back on, as the session is empty.
  ASSERT_TRUE(qm::readiness::fetch_toolkit_snapshot().toolkit);
  toolkit.set_fault(Fault::wrong_signature);

  const std::filesystem::path retail = game_folder({{"Quillmarrow", "0.3.5"}});
  const qm::ScanResult result = scan(retail.string());
  const std::string metadata = (retail / "Interface" / "AddOns" / "Quillmarrow" / "GeneratedPackages.lua").string();
  // Warnings are joined with " | " and end in their own full stops, so no further one is added
  // before the metadata sentence.
  EXPECT_EQ(result.summary,
            "Scan complete. Required packages are ready. Warnings: Server data rejected: snapshot hash does not "
            "match snapshot contents. | Using cached server data. Generated in-game metadata: " +
                metadata + ".");
}

// The WeakAura and retired-item tables are built once per toolkit: a scan of another toolkit, or of
// the session's own copy, must still write the lists it used.
TEST_F(ScanTest, TheMetadataHoldsTheWeakAurasOfTheToolkitEachScanUsed) {
  const std::filesystem::path retail = game_folder({});
  const std::filesystem::path metadata = retail / "Interface" / "AddOns" / "Quillmarrow" / "GeneratedPackages.lua";
  // Reads the names back from the Lua file. Cutting the text at the weakauras table first keeps
  // package names out, while the retired items, which come later, are included. If the table is
  // missing, find gives npos and substr throws.
  const auto weakaura_names = [&] {
    std::vector<std::string> names;
    const std::string lua = test_support::read_file(metadata);
    const std::string tables = lua.substr(lua.find("  weakauras = {\n"));
    // The searched text is 13 characters long, hence at + 13 for the start of the value. The value
    // runs to the comma at the end of the line and keeps its quotes. The next search starts at at
    // + 1, so it moves on to the next name.
    for (std::size_t at = tables.find("      name = "); at != std::string::npos;
         at = tables.find("      name = ", at + 1))
      names.push_back(tables.substr(at + 13, tables.find(",\n", at) - at - 13));
    return names;
  };
  // Lists WeakAuras first and retired items second, as the file does. Quotes are put around a name
  // but nothing inside it is escaped, so this suits names without quotes or backslashes only.
  const auto quoted = [](const qm::ToolkitSnapshot& snapshot) {
    std::vector<std::string> names;
    for (const auto& weakaura : snapshot.weakauras) names.push_back("\"" + weakaura.name + "\"");
    for (const auto& item : snapshot.retired_items) names.push_back("\"" + item.name + "\"");
    return names;
  };

  ASSERT_TRUE(scan(retail.string()).metadata_path);
  const std::vector<std::string> first = weakaura_names();
  EXPECT_EQ(first, quoted(fake_service::sample_toolkit()));
  // The second scan of the same toolkit may reuse the tables already built; the file must come out
  // the same.
  ASSERT_TRUE(scan(retail.string()).metadata_path);
  EXPECT_EQ(weakaura_names(), first);

  qm::ToolkitSnapshot renamed = fake_service::sample_toolkit();
  // The quotes inside the name must be escaped in the Lua text, and the expected value spells this
  // out by hand. The second WeakAura keeps its name, which is why first[1] reappears below.
  renamed.weakauras[0].name = "Renamed \"aura\"";
  renamed.retired_items[0].name = "Renamed item";
  fake_service::sign_toolkit(renamed);
  toolkit.set_toolkit(renamed);
  ASSERT_TRUE(scan(retail.string()).metadata_path);
  EXPECT_EQ(weakaura_names(), (std::vector<std::string>{"\"Renamed \\\"aura\\\"\"", first[1], "\"Renamed item\""}));

  // Differs from the toolkit just served both in its names and in having one WeakAura, so tables
  // left over from the scan before would show.
  qm::ToolkitSnapshot held = fake_service::sample_toolkit();
  held.weakauras.resize(1);
  state.with_session([&](qm::SessionState& session) { session.toolkit = held; });
  toolkit.set_fault(Fault::server_error);
  // The earlier scans left a usable cache. Damaging it forces the scan past both server and cache
  // to the session's copy.
  home.write("appdata/Quillmarrow/toolkit-cache.json", "damaged");
  ASSERT_TRUE(scan(retail.string()).metadata_path);
  EXPECT_EQ(weakaura_names(), quoted(held));
}

TEST_F(ScanTest, AFailedMetadataWriteOnlyDropsItsSentence) {
  const std::filesystem::path retail = game_folder({});
  // A plain file stands where the add-on's folder has to be, so the metadata cannot be written
  // there.
  home.write("Games/World of Warcraft/_retail_/Interface/AddOns/Quillmarrow", "not a folder");
  const qm::ScanResult result = scan(retail.string());
  EXPECT_FALSE(result.metadata_path);
  // The failed write costs the scan neither its success nor its package count; metadata_path stays
  // empty and no sentence names a file.
  EXPECT_EQ(result.summary, "Scan complete. 4 required packages need attention.");
}

// A typed folder that does not exist, or an existing one that is no game folder, is never made
// into one: the scan writes neither generated file and creates no folder there.
TEST_F(ScanTest, WritesIntoNoFolderThatIsNotAnExistingGameFolder) {
  std::filesystem::create_directories(home.path() / "Documents");
  for (const std::filesystem::path& folder : {home.path() / "Typo" / "_retail_", home.path() / "Documents"}) {
    SCOPED_TRACE(folder.string());
    const qm::ScanResult result = scan(folder.string());
    // The folder is reported back as it was typed, although it is not used for writing. The
    // packages count as missing, as with no folder at all.
    EXPECT_EQ(result.retail_path, folder.string());
    EXPECT_FALSE(result.metadata_path);
    EXPECT_EQ(result.summary, "Scan complete. 4 required packages need attention.");
  }
  // Looks at the parent, so that creating even the first level of the mistyped path would be
  // caught.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "Typo"));
  EXPECT_TRUE(std::filesystem::is_empty(home.path() / "Documents"));
}

TEST(ScanSummary, CountsRequiredPackagesNotExactlyReady) {
  const auto row = [](bool required, std::string status) {
    qm::PackageStatus row;
    row.package.required = required;
    row.status = std::move(status);
    return row;
  };
  struct Case {
    std::vector<qm::PackageStatus> statuses;
    std::vector<std::string> warnings;
    std::optional<std::string> metadata;
    std::string summary;
  };
  // A required row counts unless its status is exactly "Ready": "ready", "Unknown" and "Ready "
  // with a space make three. Optional rows do not count, whatever their status. The wording stays
  // plural for 1. Warnings are joined with " | " and get no full stop of their own, so "b" runs
  // straight into the metadata sentence.
  const Case cases[] = {
      {{}, {}, std::nullopt, "Scan complete. Required packages are ready."},
      {{row(false, "Optional Missing"), row(true, "Ready")},
       {},
       std::nullopt,
       "Scan complete. Required packages are ready."},
      {{row(true, "Update Required"), row(false, "Missing")},
       {},
       std::nullopt,
       "Scan complete. 1 required packages need attention."},
      {{row(true, "ready"), row(true, "Unknown"), row(true, "Ready ")},
       {"a", "b"},
       "/g/GeneratedPackages.lua",
       "Scan complete. 3 required packages need attention. Warnings: a | b Generated in-game metadata: "
       "/g/GeneratedPackages.lua."},
      {{}, {"only"}, std::nullopt, "Scan complete. Required packages are ready. Warnings: only"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(qm::readiness::scan_summary(each.statuses, each.warnings, each.metadata), each.summary);
  }
}

}  // namespace
}  // namespace readiness_tests
