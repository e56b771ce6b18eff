/*
 * Checks how a CurseForge package becomes a download address on the file CDN. A file number and a
 * name are enough to build that address. When only a project address is known, the resolver reads
 * the project page for a file link, then that file's page for a ZIP name, and passes both to the
 * same builder. The tests take the builder and the page readers alone first, then the whole path
 * against fake hosts.
 */
#include "install/sources/curseforge_download.hpp"

#include "install/sources/curseforge_address.hpp"
#include "install/sources/source_download.hpp"
#include "support/package_host_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class CurseForgeSources : public ::testing::Test {
 protected:
  std::string cdn(const std::string& path) const { return fixture.hosts.cdn_url() + "/" + path; }

  // No file id or name is set, so the resolver has to read the pages.
  qm::ManagedPackage project(const std::string& slug) const {
    qm::ManagedPackage package;
    package.name = "Project";
    package.source.type = "curseforgefile";
    package.source.url = fixture.curseforge("wow/addons/" + slug);
    return package;
  }

  // Declared before the client, so the fake hosts are set up when the client is built.
  test_support::PackageHostFixture fixture;
  qm::http::Client client = *qm::http::build_http_client();
};

// The number is split by thousands and the rest padded to three digits: 5123005 gives 5123 and
// 005, while 999 gives 0 and 999. A leading plus is accepted and dropped. 2147483647, the largest
// signed 32-bit value, is the last one taken; zero, negatives, a leading space and non-ASCII
// digits are refused. A slash stays in the address but becomes "_" in the file name.
TEST_F(CurseForgeSources, CdnAddressFromNumberAndName) {
  const struct {
    std::string file_id;
    std::string name;
    std::optional<std::string> expected_path;  // none: "Invalid CurseForge file id"
    std::string expected_name;
  } cases[] = {
      {"999", "a.zip", "files/0/999/a.zip", "a.zip"},
      {"1000", "a.zip", "files/1/000/a.zip", "a.zip"},
      {"+5123005", "My Addon 1.0.zip", "files/5123/005/My%20Addon%201.0.zip", "My Addon 1.0.zip"},
      {"2147483647", "dir/a b.zip", "files/2147483/647/dir/a%20b.zip", "dir_a b.zip"},
      {"2147483648", "a.zip", std::nullopt, ""},
      {"0", "a.zip", std::nullopt, ""},
      {"-4", "a.zip", std::nullopt, ""},
      {" 12", "a.zip", std::nullopt, ""},
      {"١٢", "a.zip", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto resolved = qm::install::curseforge_cdn_url(c.file_id, c.name);
    if (!c.expected_path) {
      // The id is quoted as it was given, including the leading space of " 12".
      EXPECT_EQ(resolved.error(), "Invalid CurseForge file id: " + c.file_id + ".") << c.file_id;
      continue;
    }
    ASSERT_TRUE(resolved) << c.file_id;
    EXPECT_EQ(*resolved, (qm::install::ResolvedDownload{c.expected_name, cdn(*c.expected_path), std::nullopt, true}));
  }
}

TEST_F(CurseForgeSources, PageReaders) {
  // The fixed words match in any letter case, the path keeps its own, and what follows the project
  // name is cut off.
  EXPECT_EQ(qm::install::extract_curseforge_project_path(fixture.curseforge("WOW/Addons/Deadly-Boss/files/1")),
            "/WOW/Addons/Deadly-Boss");
  EXPECT_FALSE(qm::install::extract_curseforge_project_path(fixture.curseforge("wow/addons/")));
  EXPECT_FALSE(qm::install::extract_curseforge_project_path(fixture.github("wow/addons/x")));
  EXPECT_FALSE(qm::install::extract_curseforge_project_path("not an address"));

  // The first link holds two file numbers, 1 and then 77, and the last one in it wins. The link to
  // project y comes later and is not used.
  EXPECT_EQ(qm::install::extract_curseforge_file_id(
                R"(<a href="/wow/addons/x/files/1/wow/addons/x/files/77">a</a> "/wow/addons/y/files/5")"),
            "77");
  // A number outside the project link does not count.
  EXPECT_FALSE(qm::install::extract_curseforge_file_id(R"(<a href="/wow/addons/x">a</a> /files/5)"));

  // A leading "Download" or "File name" is dropped only when the remainder is a name by itself:
  // "a.zip" alone is refused, so "Download a.zip" stays whole. The extension must be in lower
  // case.
  const struct {
    const char* page;
    std::optional<std::string> expected;
  } names[] = {
      {"<span>Download  Addon-1.2.zip</span>", "Addon-1.2.zip"},
      {"<h2>Download Label-1.0.zip</h2>", "Label-1.0.zip"},
      {"<h2>File name Label-1.0.zip</h2>", "Label-1.0.zip"},
      {"<h2>Spacey Pack-1.0.zip</h2>", "Spacey Pack-1.0.zip"},
      {"<h2>Downloader Pack-1.0.zip</h2>", "Downloader Pack-1.0.zip"},
      {"<h2>Download a.zip</h2>", "Download a.zip"},
      {"<h2>Download.zip</h2>", "Download.zip"},
      {"<b>Tom's Addon_v2.zip</b>", "Tom's Addon_v2.zip"},
      {"<b>Addon.ZIP</b>", std::nullopt},
      {"<b>a.zip</b>", std::nullopt},
  };
  for (const auto& c : names) EXPECT_EQ(qm::install::extract_zip_file_name(c.page), c.expected) << c.page;
}

TEST_F(CurseForgeSources, ProjectPageToCdnFile) {
  fixture.hosts.set_page("/wow/addons/boss", R"(<a href="/wow/addons/boss/files/5123456">Latest</a>)");
  fixture.hosts.set_page("/wow/addons/boss/files/5123456", "<h2>Boss Mods-11.0.zip</h2>");
  const auto resolved = qm::install::resolve_package_download(project("boss"), client);
  ASSERT_TRUE(resolved) << resolved.error();
  // The number 5123456 splits into 5123 and 456, and the space in the name is encoded only in the
  // address.
  EXPECT_EQ(*resolved, (qm::install::ResolvedDownload{"Boss Mods-11.0.zip", cdn("files/5123/456/Boss%20Mods-11.0.zip"),
                                                      std::nullopt, true}));

  // A number the link pattern accepts but the CDN does not.
  fixture.hosts.set_page("/wow/addons/huge", R"(<a href="/wow/addons/huge/files/99999999999">Latest</a>)");
  // The file page is served with a usable name, so the failure can come only from the number.
  fixture.hosts.set_page("/wow/addons/huge/files/99999999999", "<h2>Huge-1.zip</h2>");
  EXPECT_EQ(qm::install::resolve_package_download(project("huge"), client).error(),
            "Invalid CurseForge file id: 99999999999.");

  // The page request's failure, unchanged.
  EXPECT_EQ(qm::install::resolve_package_download(project("missing"), client).error(),
            "HTTP status client error (404 Not Found) for url (" + fixture.curseforge("wow/addons/missing") + ")");

  // A file page without a ZIP name: nothing found.
  fixture.hosts.set_page("/wow/addons/bare", R"(<a href="/wow/addons/bare/files/3">Latest</a>)");
  fixture.hosts.set_page("/wow/addons/bare/files/3", "<p>no archive</p>");
  EXPECT_EQ(qm::install::resolve_package_download(project("bare"), client).error(),
            "Package source could not be resolved.");
}

}  // namespace
