/*
 * Hands the opener targets it must turn down and checks the error text that comes back, so a
 * returned string stands for a refusal or a failed lookup and no call here is expected to succeed.
 */
#include "platform/desktop_opener.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

using qm::platform::DesktopOpener;

// Only refusals run here: anything the opener accepts would start a program on the desktop.
TEST(DesktopOpener, RefusesWhatCouldStartAProgramOrOpenAnArbitraryFile) {
  test_support::TempDir temp;
  const auto script = temp.write("run.sh", "#!/bin/sh\n");
  DesktopOpener opener;
  // The script really exists at an absolute path, so its refusal cannot come from a missing file.
  for (const std::string& target : {std::string("file:///bin/sh"), std::string("javascript:alert(1)"),
                                    std::string("smb://host/share"), std::string("relative/folder"), script.string()}) {
    auto error = opener.open(target);
    ASSERT_TRUE(error) << target;
    EXPECT_NE(error->find("Refusing to open " + target), std::string::npos) << *error;
  }
  // A missing absolute path gets the system's not-found text instead of the refusal.
  EXPECT_EQ(opener.open((temp.path() / "missing").string()), "No such file or directory (os error 2)");
}

TEST(DesktopOpener, RevealNeedsAnExistingAbsolutePath) {
  test_support::TempDir temp;
  DesktopOpener opener;
  EXPECT_EQ(opener.reveal((temp.path() / "missing.txt").string()), "No such file or directory (os error 2)");
  EXPECT_TRUE(opener.reveal("missing.txt"));
}

}  // namespace
