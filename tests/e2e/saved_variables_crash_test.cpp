// The real app killed with SIGKILL while it accepts a preset or applies the M+ trash setup across
// many accounts, at each step of the work, then started again: every account holds the change and
// the app knows it, or none does; nothing a killed process wrote half is left.
//
// QM_CRASH_KILLS=N turns it into a longer campaign of N kills at random moments
// (tools/crash-campaign/run; QM_CRASH_SEED repeats one), which prints every kill and its totals.
#include "e2e/support/saved_variables_crash.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace {

constexpr int kAccounts = 120;

int campaign_kills() {
  const char* kills = std::getenv("QM_CRASH_KILLS");
  return kills ? std::atoi(kills) : 0;
}

TEST(SavedVariablesCrash, EveryKillLeavesEveryAccountWholeAndTheAppKnowingWhich) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
  e2e::SavedVariablesCrashCampaign campaign(kAccounts);
  if (const int kills = campaign_kills(); kills > 0) {
    const char* seed_text = std::getenv("QM_CRASH_SEED");
    const unsigned seed =
        seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : std::random_device{}();
    std::cout << "seed " << seed << std::endl;
    std::mt19937 random(seed);
    for (int kill = 1; kill <= kills; ++kill) {
      const e2e::KillMoment moment = e2e::random_kill_moment(random, kAccounts);
      std::cout << "kill " << kill << ": " << moment.label << std::endl;
      campaign.kill_at(moment);
    }
  } else {
    for (const e2e::KillMoment& moment : e2e::spread_kill_moments(kAccounts)) campaign.kill_at(moment);
  }
  campaign.finish();

  const e2e::CrashTally& tally = campaign.tally();
  for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
  std::cout << "kills: " << tally.kills << ", failures: " << tally.failures.size() << " (found undone " << tally.undone
            << ", found whole " << tally.whole << ")" << std::endl;
  if (campaign_kills() > 0) return;
  EXPECT_EQ(tally.kills, 5);
  // Kills both before and after the point of no return: some changes were undone, some were whole.
  EXPECT_GT(tally.undone, 0);
  EXPECT_GT(tally.whole, 0);
}

}  // namespace
