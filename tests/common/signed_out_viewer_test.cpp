// The signed-out viewer takes its tier from the environment, normalised like the service's.
#include "common/signed_out_viewer.hpp"

#include "json/codec.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

namespace qm {
namespace {

using test_support::ScopedEnv;

TEST(ViewerTier, SignedOutViewerTakesItsTierFromTheEnvironment) {
  {
    ScopedEnv tier("QUILLMARROW_VIEWER_TIER", " Raider");
    EXPECT_EQ(signed_out_viewer().tier, "raider");
  }
  {
    ScopedEnv tier("QUILLMARROW_VIEWER_TIER", "guildmaster");
    EXPECT_EQ(signed_out_viewer().tier, "pug");
  }
  ScopedEnv tier("QUILLMARROW_VIEWER_TIER", nullptr);
  EXPECT_EQ(
      json::encode(signed_out_viewer()),
      R"({"state":"signed-out","tier":"pug","discordId":null,"username":null,"avatar":null,"roles":[],"method":"default","guildName":null,"lastResolvedAt":null})");
}

}  // namespace
}  // namespace qm
