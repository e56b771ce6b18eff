/*
 * Checks which road a package's source takes to a download, and what is said when none fits. The
 * steps that need no network are tested first, with the built-in host names: a source yields a
 * file name, an address or local path, and a ZIP mark, or nothing. Separate checks decide whether
 * a package can be installed automatically. The full resolver adds the official download, the
 * GitHub and CurseForge requests and the closing error texts, which the last test runs against
 * fake hosts.
 */
#include "install/sources/source_download.hpp"

#include "install/sources/source_type.hpp"
#include "support/package_host_fixture.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using qm::ManagedPackage;
using qm::install::ResolvedDownload;

// The origin is left at its default, which the tests below treat as server data, so a local path
// is refused unless from_local_manifest wraps the package.
ManagedPackage package_of(std::string type, std::string url, std::optional<std::string> file_id = std::nullopt,
                          std::optional<std::string> release_asset = std::nullopt) {
  ManagedPackage package;
  package.id = "Addon";
  package.name = "Addon";
  package.source.type = std::move(type);
  package.source.url = std::move(url);
  package.source.file_id = std::move(file_id);
  package.source.release_asset = std::move(release_asset);
  return package;
}

// A package of a manifest the user loaded from a file: the only kind that may name local files.
ManagedPackage from_local_manifest(ManagedPackage package) {
  package.origin = qm::PackageOrigin::local_manifest_file;
  return package;
}

// A remote result carries an address and no local path; a local one is the reverse.
ResolvedDownload remote(std::string file_name, std::string url, bool is_zip) {
  return {std::move(file_name), std::move(url), std::nullopt, is_zip};
}

// The built-in host names, whatever the environment says.
class BuiltInHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"QUILLMARROW_GITHUB_WEB_URL", "QUILLMARROW_GITHUB_API_URL", "QUILLMARROW_GITHUB_CODELOAD_URL",
          "QUILLMARROW_GITHUB_RAW_URL", "QUILLMARROW_CURSEFORGE_WEB_URL", "QUILLMARROW_CURSEFORGE_CDN_URL"}) {
      // With a variable left over from the machine, the fixed addresses expected below would not
      // match.
      env.unset(name);
    }
  }
  test_support::ScopedEnv env;
};

// Type words match in any letter case, and spaces around addresses, file ids and names are
// trimmed. A path in quotes loses them. A file number that does not read is no failure here: the
// address is tried next. Host and scheme come back in lower case, while the path keeps its case
// and its encoding.
TEST_F(BuiltInHosts, RoadsWithoutNetworkPerSourceKind) {
  const struct {
    const char* label;
    ManagedPackage package;
    // Empty means that this step found nothing, which covers sources that need a request and ones
    // that are refused.
    std::optional<ResolvedDownload> expected;
  } cases[] = {
      {"bundled add-ons never resolve here", package_of("bundledAddon", "https://example.com/a.zip"), std::nullopt},
      {"CDN address", package_of("external", " https://MEDIAFILEZ.forgecdn.net/files/1/2/My%20Addon.zip "),
       remote("My%20Addon.zip", "https://mediafilez.forgecdn.net/files/1/2/My%20Addon.zip", true)},
      {"CDN address without a path", package_of("external", "https://mediafilez.forgecdn.net"),
       remote("payload.bin", "https://mediafilez.forgecdn.net/", true)},
      {"CDN file by number and name", package_of("curseforgefile", "", " 5123005 ", " My Addon-1.0.zip "),
       remote("My Addon-1.0.zip", "https://mediafilez.forgecdn.net/files/5123/005/My%20Addon-1.0.zip", true)},
      {"a bad file number goes on with the address",
       package_of("curseforgefile", "https://example.com/dl/a.zip", "abc", "a.zip"),
       remote("a.zip", "https://example.com/dl/a.zip", true)},
      {"nothing to go on", package_of("directzip", "   "), std::nullopt},
      {"local path between quotes", from_local_manifest(package_of("external", "\"/home/me/My Addon.ZIP\"")),
       ResolvedDownload{"My Addon.ZIP", std::nullopt, "/home/me/My Addon.ZIP", true}},
      {"local path of a single file", from_local_manifest(package_of("static", "addons/Config.lua")),
       ResolvedDownload{"Config.lua", std::nullopt, "addons/Config.lua", false}},
      {"local path in server data", package_of("directFile", "~/.ssh/id_x"), std::nullopt},
      {"a drive letter reads as a one-letter scheme", package_of("external", "C:\\AddOns\\x.zip"),
       remote("payload.bin", "c:\\AddOns\\x.zip", true)},
      {"branch page", package_of("external", "https://github.com/owner/repo/tree/feature/x"),
       remote("repo-feature-x.zip", "https://codeload.github.com/owner/repo/zip/refs/heads/feature/x", true)},
      {"server-hosted ZIP", package_of("serverhosted", "https://guild.example/files/Pack.zip"),
       remote("Pack.zip", "https://guild.example/files/Pack.zip", true)},
      {"server-hosted page", package_of("serverhosted", "https://guild.example/get.php"), std::nullopt},
      {"percent-encoding stays in the name", package_of("directfile", "https://example.com/dl/My%20File.lua"),
       remote("My%20File.lua", "https://example.com/dl/My%20File.lua", false)},
      {"direct type without a known extension", package_of("static", "https://example.com/get?file=a.zip"),
       remote("get", "https://example.com/get?file=a.zip", false)},
      {"release download on the GitHub web host",
       package_of("external", "https://github.com/owner/repo/releases/download/v1/Addon.zip"),
       remote("Addon.zip", "https://github.com/owner/repo/releases/download/v1/Addon.zip", true)},
      {"a type with zip in it", package_of("mirrorZIP", "https://example.com/a.toc"),
       remote("a.toc", "https://example.com/a.toc", true)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::install::resolve_source_download(c.package), c.expected) << c.label;
  }
}

// A package is installable by its official download, by its type or by its address. A blank
// official address does not count, so the type decides and "notAKind" is named. With a real
// address the same package passes, whatever its type, and the mode is read in any letter case.
TEST_F(BuiltInHosts, InstallabilityAndItsSentence) {
  ManagedPackage official = package_of("notAKind", "");
  official.download = qm::PackageDownload{};
  official.download->mode = "OFFICIALURL";
  official.download->url = "  ";
  EXPECT_EQ(qm::install::validate_auto_install_source(official), "Unsupported source type: notAKind.");
  official.download->url = "https://example.com/a.zip";
  EXPECT_TRUE(qm::install::supports_auto_install(official));

  EXPECT_TRUE(qm::install::supports_auto_install(package_of("githubRepository", "")));
  // The type is not trimmed: " directzip" is unknown, and the message shows its space after the
  // one in the sentence.
  EXPECT_EQ(qm::install::validate_auto_install_source(package_of(" directzip", "https://example.com/a.zip")),
            "Unsupported source type:  directzip.");
  // This and the next check use the same address. Only the origin differs, so it alone decides
  // whether a local path is accepted.
  EXPECT_TRUE(qm::install::supports_auto_install(from_local_manifest(package_of("external", "some folder/addon"))));
  EXPECT_EQ(qm::install::validate_auto_install_source(package_of("external", "some folder/addon")),
            qm::install::kNoSupportedSourceText);
  EXPECT_TRUE(qm::install::supports_auto_install(package_of("external", "https://github.com/owner/repo")));
  EXPECT_TRUE(qm::install::supports_auto_install(package_of("external", "https://www.curseforge.com/wow/addons/x")));
  // "External" is a known type in any casing, so the text speaks of the source and not of an
  // unsupported type. The address has neither a ZIP name nor a known host.
  EXPECT_EQ(qm::install::validate_auto_install_source(package_of("External", "https://example.com/page")),
            qm::install::kNoSupportedSourceText);
}

// Server data that names a local file is told why it is not installed, and no file is read.
TEST_F(BuiltInHosts, ALocalPathOutsideAManifestFileIsRefused) {
  // No fake host is set up for this client, so the refusal has to come before any request.
  const qm::http::Client unreachable({});
  const struct {
    const char* url;
    const char* path;
  } cases[] = {
      {"~/.ssh/id_x", "~/.ssh/id_x"}, {"\"/etc/passwd\"", "/etc/passwd"}, {" addons/Config.lua ", "addons/Config.lua"}};
  for (const auto& c : cases) {
    const auto resolved = qm::install::resolve_package_download(package_of("directFile", c.url), unreachable);
    ASSERT_FALSE(resolved) << c.url;
    // The message quotes the path after the spaces and quotation marks around it are removed.
    EXPECT_EQ(resolved.error(), "Refused the local file \"" + std::string(c.path) +
                                    "\": only a manifest loaded from a file may install local files.");
  }
}

// Some types mean ZIP whatever the path, such as "directZip" for a .lua file. Otherwise the
// extension decides, in any letter case, with a backslash as a separator and a trailing slash
// ignored. A query is not cut off, so "a.zip?x=1" does not count, and ".zip" is a name without an
// extension.
TEST(SourceIsZip, TypeWordsAndWindowsExtension) {
  const struct {
    const char* type;
    const char* path;
    bool expected;
  } cases[] = {
      {"directZip", "a.lua", true},   {"GITHUBBRANCH", "", true},  {"githubreleaseasset", "a.lua", true},
      {"static", "dir\\A.ZIP", true}, {"static", "a.zip/", true},  {"static", "a.zip?x=1", false},
      {"static", ".zip", false},      {"static", "a.zipx", false}, {"static", "zip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::install::source_is_zip(c.type, c.path), c.expected) << c.type << c.path;
}

TEST_F(BuiltInHosts, OfficialDownloadNeedsNoRequest) {
  const qm::http::Client unreachable({});
  // The source is a GitHub address that would need requests, so an answer without any shows that
  // the official download is taken first.
  ManagedPackage package = package_of("external", "https://github.com/owner/repo");
  package.download = qm::PackageDownload{};
  package.download->url = "https://example.com/files/Addon.zip?token=1";

  // The name comes from the address's last component.
  auto resolved = qm::install::resolve_package_download(package, unreachable);
  ASSERT_TRUE(resolved) << resolved.error();
  // The query stays in the address, where the server may need it, but is left out of the file
  // name.
  EXPECT_EQ(resolved->url, "https://example.com/files/Addon.zip?token=1");
  EXPECT_EQ(resolved->file_name, "Addon.zip");

  package.download->file_name = "  Named: Addon.bin ";
  resolved = qm::install::resolve_package_download(package, unreachable);
  // A given name replaces the one from the address. It is trimmed, and its colon becomes "_".
  EXPECT_EQ(resolved->file_name, "Named_ Addon.bin");
  // With no ZIP mark given, the name decides: Addon.bin is no ZIP although the address names
  // Addon.zip. The explicit mark set next overrides that.
  EXPECT_FALSE(resolved->is_zip);
  package.download->is_zip = true;
  EXPECT_TRUE(qm::install::resolve_package_download(package, unreachable)->is_zip);
}

// The fixture comes first, so the fake hosts are in place when the client is built.
class NetworkRoads : public ::testing::Test {
 protected:
  test_support::PackageHostFixture fixture;
  qm::http::Client client = *qm::http::build_http_client();
};

TEST_F(NetworkRoads, OrderOfRoadsAndFinalFailures) {
  // A GitHub address goes to GitHub first, whatever its type.
  fixture.hosts.set_latest_release("owner", "repo", "v2",
                                   {{"Addon-2.zip", fixture.hosts.release_download_url("Addon-2.zip")}});
  // A "directfile" source would normally use its address as it stands, so getting the release
  // asset shows that the GitHub road is tried before it.
  auto resolved = qm::install::resolve_package_download(package_of("directfile", fixture.github("owner/repo")), client);
  ASSERT_TRUE(resolved) << resolved.error();
  EXPECT_EQ(resolved->url, fixture.hosts.release_download_url("Addon-2.zip"));

  // A CurseForge project page whose page names no file falls through to the final sentence.
  fixture.hosts.set_page("/wow/addons/quiet", "<p>nothing here</p>");
  EXPECT_EQ(
      qm::install::resolve_package_download(package_of("external", fixture.curseforge("wow/addons/quiet")), client)
          .error(),
      "Package source could not be resolved.");

  // The closing text depends on the type when no road fits. This server-hosted address has no ZIP
  // name and gets the general sentence, a known type with an unusable address gets the one about
  // supported sources, and an unknown type is named.
  EXPECT_EQ(qm::install::resolve_package_download(package_of("serverhosted", "https://guild.example/get.php"), client)
                .error(),
            "Package source could not be resolved.");
  EXPECT_EQ(qm::install::resolve_package_download(package_of("external", "https://example.com/page"), client).error(),
            qm::install::kNoSupportedSourceText);
  EXPECT_EQ(qm::install::resolve_package_download(package_of("odd", ""), client).error(),
            "Unsupported source type: odd.");
}

}  // namespace
