/*
 * Checks how a batch install chooses its rows and reports on them, without installing a package.
 * Results sorted into successes, failures and skips become one message with a count line and a
 * section for each group that has entries. Rows are chosen by matches_install_kind from an exact
 * kind, the row's state and a set of excluded ids. The last tests run install_selected_packages on
 * inputs that end early: no usable game folder, a row that cannot install, and no rows.
 */
#include "install/install_batch.hpp"

#include "common/text/text_lists.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <set>

namespace {

using qm::OperationResult;
using qm::install::InstallBatchResult;

// The flag also sets the count of each result: 1 for a success, 0 for a failure or a skip.
std::vector<OperationResult> results(std::initializer_list<const char*> messages, bool success) {
  std::vector<OperationResult> out;
  for (const char* message : messages) out.push_back({success, message, success ? 1u : 0u});
  return out;
}

// The first line gives all three counts even when they are zero, but a heading appears only for a
// group with entries. With one success and one skip, "Skipped:" follows directly after the
// installed list.
TEST(InstallBatchSummary, MessageListsEachNonEmptySectionInOrder) {
  const struct {
    std::vector<OperationResult> successes, failures, skipped;
    std::string message;
  } cases[] = {
      {{}, {}, {}, "Install finished: 0 installed, 0 failed, 0 skipped."},
      {results({"A installed."}, true),
       {},
       results({"B skipped: Not installable."}, false),
       "Install finished: 1 installed, 0 failed, 1 skipped.\nInstalled:\n- A installed.\nSkipped:\n- B skipped: Not "
       "installable."},
      {results({"A installed."}, true),
       results({"B install failed: x", "C install failed: y"}, false),
       {},
       "Install finished: 1 installed, 2 failed, 0 skipped.\nInstalled:\n- A installed.\nFailed:\n- B install failed: "
       "x\n- C install failed: y"},
  };
  for (const auto& each : cases) {
    const InstallBatchResult batch =
        qm::install::summarize_install_results(each.successes, each.failures, each.skipped);
    EXPECT_EQ(batch.message, each.message);
    EXPECT_EQ(batch.successes, each.successes);
    EXPECT_EQ(batch.failures, each.failures);
    EXPECT_EQ(batch.skipped, each.skipped);
  }
  // The text becomes a single skipped entry, so a run with nothing to do is reported in the same
  // form as a real batch.
  EXPECT_EQ(qm::install::one_skip_batch("Nothing installable needs action.").message,
            "Install finished: 0 installed, 0 failed, 1 skipped.\nSkipped:\n- Nothing installable needs action.");
}

// The name is set to the id, and details stay at their default unless a test fills them in.
qm::PackageStatus row(std::string id, std::string status, bool can_install, bool required, bool installed,
                      bool needs_update) {
  qm::PackageStatus out;
  out.package.id = std::move(id);
  out.package.name = out.package.id;
  out.package.required = required;
  out.status = std::move(status);
  out.can_install = can_install;
  out.is_installed = installed;
  out.needs_update = needs_update;
  return out;
}

// fix-everything needs can_install and passes over Ready and Unknown rows. The other two kinds go
// by the flags: update-required takes a required, installed row that needs an update even when its
// status says Ready, and missing-required takes a required row that is not installed even when
// can_install is false. An unknown kind, or "Fix-everything" with a capital, selects nothing.
TEST(InstallKindSelection, KindsAreExactAndExclusionsIgnoreCase) {
  std::set<std::string> excluded;
  // The set is filled with lowercase ids, so the rows EXBoss and EXWINDTOOLS are both excluded
  // although neither is spelled as in the list.
  qm::lowercase_id_set({"exboss", "ExwindTools"}, excluded);
  const struct {
    qm::PackageStatus row;
    const char* kind;
    bool selected;
  } cases[] = {
      {row("A", "Missing", true, false, false, false), "fix-everything", true},
      {row("A", "Optional Missing", true, false, false, false), "fix-everything", true},
      {row("A", "Update Required", true, true, true, true), "fix-everything", true},
      {row("A", "Missing", false, true, false, false), "fix-everything", false},
      {row("A", "Ready", true, true, true, false), "fix-everything", false},
      {row("A", "Unknown", true, true, false, false), "fix-everything", false},
      {row("A", "Missing", true, false, false, false), "Fix-everything", false},
      {row("A", "Missing", true, false, false, false), "anything", false},
      {row("EXBoss", "Missing", true, true, false, false), "fix-everything", false},
      {row("EXWINDTOOLS", "Missing", true, true, false, false), "missing-required", false},
      {row("A", "Ready", false, true, true, true), "update-required", true},
      {row("A", "Update Required", true, false, true, true), "update-required", false},
      {row("A", "Unknown", false, true, false, false), "missing-required", true},
      {row("A", "Missing", true, false, false, false), "missing-required", false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(qm::install::matches_install_kind(each.row, each.kind, excluded), each.selected)
        << each.row.package.id << " " << each.row.status << " " << each.kind;
  }
}

TEST(InstallSelectedPackages, WithoutAGameFolderOnlyTheFolderFailureIsAnswered) {
  test_support::TempDir temp;
  const std::vector<qm::PackageStatus> rows = {row("A", "Missing", true, true, false, false)};
  // An empty path and a path that does not exist must give the same answer. Row A could install,
  // yet it gets no result of its own, because the folder failure stands for the whole batch.
  for (const std::string& path : {std::string(), (temp.path() / "nowhere" / "_retail_").string()}) {
    const InstallBatchResult batch =
        qm::install::install_selected_packages(rows, qm::wow_path::GameFolder::named_by(path), temp.path());
    EXPECT_EQ(batch.message,
              "Install finished: 0 installed, 1 failed, 0 skipped.\nFailed:\n- Select a valid WoW _retail_ folder "
              "before installing.")
        << path;
    EXPECT_TRUE(batch.successes.empty() && batch.skipped.empty());
  }
}

TEST(InstallSelectedPackages, RowsThatCannotInstallAreSkippedWithTheirDetails) {
  test_support::TempDir temp;
  // Writing this file also creates _retail_ with its Interface/AddOns, which gets the batch past
  // the folder failure of the test above.
  temp.write("wow/_retail_/Interface/AddOns/.keep", "");
  const auto retail = qm::wow_path::GameFolder::named_by((temp.path() / "wow" / "_retail_").string());

  qm::PackageStatus locked = row("Locked", "Missing", false, true, false, false);
  locked.package.name = "Locked Addon";
  locked.details = "No supported install target was defined.";
  const InstallBatchResult batch = qm::install::install_selected_packages({locked}, retail, temp.path());
  ASSERT_EQ(batch.skipped.size(), 1u);
  // The reason after "skipped:" is the row's details text. The name stands between the Unicode
  // marks U+2068 and U+2069, which isolate its writing direction from the rest of the sentence.
  EXPECT_EQ(batch.skipped[0],
            (OperationResult{false, "\u2068Locked Addon\u2069 skipped: No supported install target was defined.", 0}));
  EXPECT_TRUE(batch.successes.empty() && batch.failures.empty());

  // No rows at all is not a failure: the summary has three zero counts and no sections.
  EXPECT_EQ(qm::install::install_selected_packages({}, retail, temp.path()).message,
            "Install finished: 0 installed, 0 failed, 0 skipped.");
}

}  // namespace
