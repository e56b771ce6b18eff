/*
 * Checks which package manifests count as installable without the user's help. Rows of one table
 * each hold a manifest as JSON, which is decoded into a ManagedPackage and passed to
 * validate_auto_install_source and supports_auto_install. The first must give the exact refusal
 * text or nothing, and the second must agree with it. The rows also pin the precedence: an
 * official download with a non-blank URL wins whatever the source type is, otherwise the type
 * decides, and for an external type the address or the file id with its asset name does.
 */
#include "install/sources/source_type.hpp"

#include "json/codec.hpp"
#include "model/managed_package.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A failed decode is recorded as a non-fatal failure and gives a default package, so the remaining
// rows still run and an error result is never dereferenced.
qm::ManagedPackage package_from(const std::string& json) {
  auto package = qm::json::decode<qm::ManagedPackage>(json);
  EXPECT_TRUE(package.ok()) << package.error();
  return package.ok() ? *package : qm::ManagedPackage{};
}

// Expected for external sources that lead to no installable file. The comparison is exact, so a
// change of wording in the validator has to be repeated here.
constexpr const char* kNoSource =
    "No supported auto-install source. Use a GitHub repository or branch URL, a direct downloadable "
    "file, or a supported managed source type.";

TEST(AutoInstallSource, AnswersEverySourceShape) {
  // An empty reason means the package is accepted; otherwise it is the whole refusal text.
  struct Case {
    const char* label;
    std::string package;
    std::optional<std::string> reason;
  };
  // Near-miss rows sit side by side to fix the boundaries. Type names match in any case but are
  // not trimmed, so " directzip" is refused and its blank shows as two spaces in the message.
  // Addresses and file ids are trimmed: " +5123456 " passes, while 0 and 2147483648, one above the
  // largest signed 32-bit value, do not. A trailing slash is accepted after a GitHub releases page
  // but not after the bare repository. A zip named only in a query string does not make a direct
  // file.
  const Case cases[] = {
      {"official download with any type",
       R"({"source":{"type":"weird"},"download":{"mode":"OFFICIALURL","url":"https://h/x.bin"}})", std::nullopt},
      {"official download with a blank url",
       R"({"source":{"type":"weird"},"download":{"mode":"officialUrl","url":"   "}})",
       "Unsupported source type: weird."},
      {"other download mode", R"({"source":{"type":"weird"},"download":{"mode":"manual","url":"https://h/x.zip"}})",
       "Unsupported source type: weird."},
      {"managed type in mixed case", R"({"source":{"type":"githubRepository","url":"x"}})", std::nullopt},
      {"managed type in capitals", R"({"source":{"type":"CURSEFORGEFILE"}})", std::nullopt},
      {"managed type with a blank is quoted as written", R"({"source":{"type":" directzip"}})",
       "Unsupported source type:  directzip."},
      {"external without an address", R"({"source":{"type":"external","url":"  "}})", kNoSource},
      // Only a manifest the user loaded from a file may name local files; a document read here may not.
      {"external local path", R"({"source":{"type":"External","url":"addons/Foo.zip"}})", kNoSource},
      {"external direct file by extension",
       R"({"source":{"type":"external","url":"https://files.example.org/pack/Foo.TGA"}})", std::nullopt},
      {"external page without a file",
       R"({"source":{"type":"external","url":"https://files.example.org/download.php"}})", kNoSource},
      {"external query naming a zip",
       R"({"source":{"type":"external","url":"https://files.example.org/get?file=a.zip"}})", kNoSource},
      {"external GitHub repository", R"({"source":{"type":"external","url":" https://github.com/guild/addon "}})",
       std::nullopt},
      {"external GitHub repository with .git",
       R"({"source":{"type":"external","url":"https://github.com/guild/addon.git"}})", std::nullopt},
      {"external GitHub branch",
       R"({"source":{"type":"external","url":"https://github.com/guild/addon/tree/feature/x"}})", std::nullopt},
      {"external GitHub releases page",
       R"({"source":{"type":"external","url":"https://github.com/guild/addon/releases/"}})", std::nullopt},
      {"external GitHub trailing slash", R"({"source":{"type":"external","url":"https://github.com/guild/addon/"}})",
       kNoSource},
      {"external GitHub file page",
       R"({"source":{"type":"external","url":"https://github.com/guild/addon/blob/main/a.lua"}})", std::nullopt},
      {"external GitHub sub-domain", R"({"source":{"type":"external","url":"https://gist.github.com/guild/addon"}})",
       kNoSource},
      {"external release download",
       R"({"source":{"type":"external","url":"https://github.com/guild/addon/releases/download/v1/a.zip"}})",
       std::nullopt},
      {"external CurseForge project",
       R"({"source":{"type":"external","url":"https://www.curseforge.com/WOW/Addons/deadly"}})", std::nullopt},
      {"external CurseForge listing",
       R"({"source":{"type":"external","url":"https://www.curseforge.com/wow/addons/"}})", kNoSource},
      {"external CurseForge CDN",
       R"({"source":{"type":"external","url":"https://MEDIAFILEZ.forgecdn.net/files/5123/456/x"}})", std::nullopt},
      {"external CDN file by id",
       R"({"source":{"type":"external","url":"https://h/page","fileId":" +5123456 ","releaseAsset":"Foo.zip"}})",
       std::nullopt},
      {"external CDN file id not a number",
       R"({"source":{"type":"external","url":"https://h/page","fileId":"abc","releaseAsset":"Foo.zip"}})", kNoSource},
      {"external CDN file id zero",
       R"({"source":{"type":"external","url":"https://h/page","fileId":"0","releaseAsset":"Foo.zip"}})", kNoSource},
      {"external CDN file id too large",
       R"({"source":{"type":"external","url":"https://h/page","fileId":"2147483648","releaseAsset":"Foo.zip"}})",
       kNoSource},
      {"external CDN file without a name",
       R"({"source":{"type":"external","url":"https://h/page","fileId":"12","releaseAsset":" "}})", kNoSource},
      {"unknown type", R"({"source":{"type":"torrent","url":"https://h/x.zip"}})", "Unsupported source type: torrent."},
      {"empty type", R"({"source":{"type":"","url":"https://h/x.zip"}})", "Unsupported source type: ."},
  };
  for (const Case& c : cases) {
    const qm::ManagedPackage package = package_from(c.package);
    EXPECT_EQ(qm::install::validate_auto_install_source(package), c.reason) << c.label;
    // Support must be the exact opposite of having a reason, so the two functions cannot drift
    // apart for these rows.
    EXPECT_EQ(qm::install::supports_auto_install(package), !c.reason.has_value()) << c.label;
  }
}

}  // namespace
