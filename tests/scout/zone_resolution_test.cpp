// What each kind of zone input resolves to against a zone list.
#include "scout/zone_resolution.hpp"

#include "json/codec.hpp"

#include <gtest/gtest.h>

namespace {

// The list is laid out to expose mix-ups: zone 45 is named "44", one zone has the id -1 that also
// stands for the latest raid, and zones 44 and 47 share a name, where the first in the list must
// win.
const std::vector<qm::scout::ZoneSummary> ZONES{{44, "Liberation of Undermine", 8},
                                                {46, "Midnight Raids", 9},
                                                {45, "44", 1},
                                                {-1, "Minus One", 1},
                                                {47, "Liberation of Undermine", 2}};
// Lacks zone 46 but has a zone whose name is also one of the raid aliases.
const std::vector<qm::scout::ZoneSummary> WITHOUT_46{{44, "Liberation of Undermine", 8}, {48, "Voidspire", 3}};

std::string resolved(std::string_view input, const std::vector<qm::scout::ZoneSummary>& zones = ZONES) {
  return qm::json::encode(qm::scout::resolve_zone_input(input, zones));
}

TEST(ZoneResolution, Table) {
  // A fixed answer that is not looked up in the list. Typing "-1" finds the listed zone with that
  // id instead.
  const std::string latest = R"({"id":-1,"name":"Latest Warcraft Logs raid","segment":"all"})";
  const std::string zone44 = R"({"id":44,"name":"Liberation of Undermine","segment":"all"})";
  // A number is taken as an id, so "44" gives zone 44 and not the zone of that name, and one too
  // large for 64 bits gives null. A link needs its scheme and the right host; its segment is
  // lowercased and ends before "?" or "#", and a trailing slash gives an empty segment, not "all".
  // Names must match in full, apart from case.
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {" LATEST\t", latest},
      {"CURRENT", latest},
      {"   ", "null"},
      {"44", zone44},
      {"+44", zone44},
      {"43", "null"},
      {"-1", R"({"id":-1,"name":"Minus One","segment":"all"})"},
      {"99999999999999999999", "null"},
      {"https://www.warcraftlogs.com/zone/rankings/44", zone44},
      {"https://www.warcraftlogs.com/zone/rankings/44/VoidSpire?x=1#y",
       R"({"id":44,"name":"Liberation of Undermine","segment":"voidspire"})"},
      {"https://www.warcraftlogs.com/zone/rankings/44/", R"({"id":44,"name":"Liberation of Undermine","segment":""})"},
      {"https://www.warcraftlogs.com/zone/rankings", "null"},
      {"https://www.warcraftlogs.com/zone/rankings/abc", "null"},
      {"https://www.warcraftlogs.com/zone/rankings/43", "null"},
      {"https://example.com/zone/rankings/44", "null"},
      {"www.warcraftlogs.com/zone/rankings/44", "null"},
      {"Voidspire", R"({"id":46,"name":"Midnight Raids","segment":"voidspire"})"},
      {"dreamrift", R"({"id":46,"name":"Midnight Raids","segment":"dreamrift"})"},
      {"MQD", R"({"id":46,"name":"Midnight Raids","segment":"march-on-queldanas"})"},
      {"March on Quel'Danas", R"({"id":46,"name":"Midnight Raids","segment":"march-on-queldanas"})"},
      {"march-on-queldanas", "null"},
      {"liberation OF undermine", zone44},
      {"liberation", "null"},
      {"Liberation  of Undermine", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolved(c.input), c.expected) << c.input;
}

TEST(ZoneResolution, AliasesFallBackToNamesWithoutTheMultiRaidZone) {
  // The alias points into zone 46. Without that zone the word is compared with the zone names, and
  // the answer covers the whole zone with segment "all".
  EXPECT_EQ(resolved("voidspire", WITHOUT_46), R"({"id":48,"name":"Voidspire","segment":"all"})");
  // Works with an empty list, because the latest raid does not depend on it.
  EXPECT_EQ(resolved("latest", {}), R"({"id":-1,"name":"Latest Warcraft Logs raid","segment":"all"})");
}

}  // namespace
