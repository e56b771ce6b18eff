// A status row's `installable` key: written by the one rule from the row's status and canInstall,
// for every status word, and never taken from what a reader sends back.
#include "model/package_status.hpp"

#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace qm {
namespace {

struct InstallableCase {
  std::string_view status;
  bool can_install;
  bool installable;
};

// What the views offer a fix for: only a row the app can install, and only in a status installing fixes.
constexpr InstallableCase kInstallableCases[] = {
    {"Ready", true, false},           {"Ready", false, false},
    {"Update Required", true, true},  {"Update Required", false, false},
    {"Missing", true, true},          {"Missing", false, false},
    {"Optional Missing", true, true}, {"Optional Missing", false, false},
    {"Unknown", true, false},         {"Unknown", false, false},
};

TEST(PackageStatusRow, EveryStatusCarriesInstallableByTheOneRule) {
  std::set<std::string_view> covered;
  for (const InstallableCase& each : kInstallableCases) {
    covered.insert(each.status);
    PackageStatus row;
    row.status = each.status;
    row.can_install = each.can_install;
    const std::string context = std::string(each.status) + (each.can_install ? ", can install" : ", cannot install");
    EXPECT_EQ(is_installable(row), each.installable) << context;
    const std::string written = json::encode(row);
    EXPECT_TRUE(written.ends_with(each.installable ? R"(,"installable":true})" : R"(,"installable":false})"))
        << context << ": " << written;

    // A row sent back with the flag turned over still says what the rule says.
    std::string turned = written;
    turned.replace(turned.rfind(each.installable ? "true" : "false"), each.installable ? 4 : 5,
                   each.installable ? "false" : "true");
    const auto read = json::decode<PackageStatus>(turned);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, row) << context;
    EXPECT_EQ(json::encode(*read), written) << context;
  }
  EXPECT_EQ(covered, std::set<std::string_view>(kPackageStatusWords.begin(), kPackageStatusWords.end()))
      << "every status word has its cases";
}

}  // namespace
}  // namespace qm
