/*
 * Feeds small header texts to parse_toc_header and compares the title, version, interface number
 * and dependency names that come back. A value the header does not give is expected as nullopt,
 * which the cases keep apart from an empty string. The comma splitter is also called by itself, as
 * it can be handed no text at all.
 */
#include "addon_scanner/toc_header.hpp"

#include <gtest/gtest.h>

namespace {

using qm::addon_scanner::parse_toc_header;

TEST(TocHeader, ReadsTheHeaderLinesAsTheGameWritesThem) {
  // Among several interface numbers the highest readable one wins: "100, 120, abc ,110" gives 120,
  // and 99999999999 does not fit an int, so 7 remains. A byte order mark hides the line it stands
  // on, and one byte that is not UTF-8 empties the whole result, even the valid version line after
  // it.
  const struct {
    const char* text;
    std::optional<std::string> title;
    std::optional<std::string> version;
    std::optional<int> interface;
  } cases[] = {
      {"## Title: Plain\n## Version: 1.2\n## Interface: 110000\n", "Plain", "1.2", 110000},
      {"##TITLE : Tight\n", "Tight", std::nullopt, std::nullopt},
      {"  ##  Version:   2.0  \r\n## Interface: 100\r\n", std::nullopt, "2.0", 100},
      {"\xEF\xBB\xBF## Interface: 110000\n## Title: After Mark\n", "After Mark", std::nullopt, std::nullopt},
      {"## Interface: 100, 120,  abc ,110\n", std::nullopt, std::nullopt, 120},
      {"## Interface: abc\n", std::nullopt, std::nullopt, std::nullopt},
      {"## Interface: -5\n", std::nullopt, std::nullopt, -5},
      {"## Interface: 99999999999, +7\n", std::nullopt, std::nullopt, 7},
      {"## Title: |cff00ff00My Addon|r\n", "My Addon", std::nullopt, std::nullopt},
      {"## Title: |cFF00FF00 Raid |r Tools\n", " Raid  Tools", std::nullopt, std::nullopt},
      {"## Title: |cff00ff00|r\n", "", std::nullopt, std::nullopt},
      {"## Title: |cZZ00ff00 Kept|R\n", "|cZZ00ff00 Kept|R", std::nullopt, std::nullopt},
      {"## Version: 1\n## Version: 2\n", std::nullopt, "2", std::nullopt},
      {"# Title: one sign\n### Title: three signs\n##: no key\n", std::nullopt, std::nullopt, std::nullopt},
      {"\xC2\xA0## Title: No-break space counts as white space\n", "No-break space counts as white space", std::nullopt,
       std::nullopt},
      {"## Title: Colon: inside\n", "Colon: inside", std::nullopt, std::nullopt},
      {"## Title: Caf\xE9\n## Version: 1\n", std::nullopt, std::nullopt, std::nullopt},
      {"## Notes: x\nlocal code = 1\n## Title: Last\n", "Last", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto header = parse_toc_header(c.text);
    EXPECT_EQ(header.title, c.title) << c.text;
    EXPECT_EQ(header.version, c.version) << c.text;
    EXPECT_EQ(header.interface, c.interface) << c.text;
  }
}

TEST(TocHeader, DependenciesMergeSortAndDropCaseDuplicates) {
  // LIBA folds into the LibA read before it and the first spelling stays. The order ignores letter
  // case too: by plain bytes LibC would come before libB.
  const auto header =
      parse_toc_header("## Dependencies: LibA, libB\n## RequiredDeps: LIBA, LibC,, \n## OptionalDeps: Ignored\n");
  EXPECT_EQ(header.dependencies, (std::vector<std::string>{"LibA", "libB", "LibC"}));
  EXPECT_TRUE(parse_toc_header("## Title: x\n").dependencies.empty());
}

TEST(TocHeader, CommaListTrimsAndDropsEmptyPieces) {
  using qm::addon_scanner::split_comma_list;
  EXPECT_TRUE(split_comma_list(std::nullopt).empty());
  EXPECT_TRUE(split_comma_list("").empty());
  // The bytes E3 80 80 are the ideographic space U+3000, trimmed like an ordinary blank.
  EXPECT_EQ(split_comma_list(" a ,,b,\xE3\x80\x80 c\xE3\x80\x80, "), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
