// A package may copy a local file into the game folder only when the user's own manifest file
// says so; the same package from the server copies nothing.
#include "install/install_pipeline.hpp"
#include "json/codec.hpp"
#include "manifest/manifest_files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;

// Both tests install the same package text and differ only in how it is read: decoded straight
// from JSON, or loaded through a manifest file. The Notes folder already exists, and the file to
// copy lies outside the game folder.
class LocalFilePayload : public ::testing::Test {
 protected:
  LocalFilePayload() {
    env.set("LOCALAPPDATA", (home.path() / "appdata").string());
    home.write("wow/_retail_/Interface/AddOns/Notes/Notes.toc", "");
    secret = home.write("private/id_x", "secret key");
  }

  // The path goes into the JSON unescaped, so it must contain no quotes or backslashes. The
  // package has no digest, hence allowUnpinned.
  std::string package_json() const {
    return R"({"id":"Notes","name":"Notes","source":{"type":"directFile","url":")" + secret.string() +
           R"(","allowUnpinned":true},"installTargets":[{"type":"file","path":"Interface/AddOns/Notes"}]})";
  }
  // The target names only a folder, so the copy keeps its source name, id_x.
  fs::path placed() const { return retail / "Interface/AddOns/Notes/id_x"; }

  test_support::TempDir home;
  test_support::ScopedEnv env;
  fs::path secret;
  // Initialised from home, so it must stay declared after it.
  fs::path retail = home.path() / "wow/_retail_";
};

TEST_F(LocalFilePayload, ServerDataNamingALocalFileCopiesNothing) {
  const auto package = qm::json::decode<qm::ManagedPackage>(package_json());
  ASSERT_TRUE(package) << package.error();
  const qm::OperationResult result = qm::install::install_package_core(*package, retail, home.path() / "resources");
  // The full message is compared, so a failure for another reason cannot pass as this refusal.
  EXPECT_EQ(result,
            qm::operation_failure("\u2068Notes\u2069 install failed: Refused the local file \"" + secret.string() +
                                  "\": only a manifest loaded from a file may install local files."));
  EXPECT_FALSE(fs::exists(placed()));
}

// The same package text, wrapped in a manifest on disk and read by load_manifest, installs. This
// also shows that the refusal above comes from the package's origin and not from its content.
TEST_F(LocalFilePayload, TheUsersOwnManifestFileMayNameOne) {
  const fs::path manifest = home.write("my-manifest.json", R"({"packages":[)" + package_json() + "]}");
  const qm::manifest::ManifestLoadResult loaded = qm::manifest::load_manifest(manifest.string());
  ASSERT_TRUE(loaded.manifest.has_value());
  const qm::OperationResult result =
      qm::install::install_package_core(loaded.manifest->packages.at(0), retail, home.path() / "resources");
  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(test_support::read_file(placed()), "secret key");
}

}  // namespace
}  // namespace install_tests
