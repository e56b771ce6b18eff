// Splitting a server-sent event body into event blocks, however the pieces of the body fall.
#include "coach/event_block_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::coach::EventBlockReader;

// What one run of the reader leaves behind: the blocks it handed out, in order, and the outcome of
// the last feed. Both are kept because a failing body may still have yielded blocks before it
// failed.
struct Fed {
  std::vector<std::string> blocks;
  qm::MaybeFailure error;
};

// One reader takes the pieces in turn, so a line or a character cut between two of them has to be
// carried over inside the reader.
Fed feed_all(const std::vector<std::string>& pieces) {
  EventBlockReader reader;
  Fed fed;
  for (const std::string& piece : pieces) {
    fed.error = reader.feed(piece, [&](const std::string& data) { fed.blocks.push_back(data); });
    // Each feed overwrites the error, so the loop must stop at the first failure or a later piece
    // could replace it. The pieces after the failing one are never fed.
    if (fed.error) break;
  }
  return fed;
}

struct Case {
  std::string name;
  std::vector<std::string> pieces;
  std::vector<std::string> blocks;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of its pieces.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EventBlocks : public testing::TestWithParam<Case> {};

TEST_P(EventBlocks, JoinsTheDataLinesOfEachBlock) {
  const Fed fed = feed_all(GetParam().pieces);
  EXPECT_EQ(fed.error, std::nullopt);
  EXPECT_EQ(fed.blocks, GetParam().blocks);
}

// Only one carriage return before a line feed belongs to the line ending: in
// LoneCarriageReturnEndsNoLine the first of the two stays in the data, giving "[1]\r", and the
// next data line is joined to it with a line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventBlocks,
    testing::Values(
        Case{"OneLine", {"data: [1]\n\n"}, {"[1]"}}, Case{"TwoDataLines", {"data: [1,\ndata: 2]\n\n"}, {"[1,\n2]"}},
        Case{"CarriageReturnLineFeed", {"data: [1]\r\n\r\n"}, {"[1]"}},
        Case{"LoneCarriageReturnEndsNoLine", {"data: [1]\r\r\ndata: 2\n\n"}, {"[1]\r\n2"}},
        Case{"EmptyDataAddsNothing", {"data:\n\n"}, {}},
        Case{"NoSpaceAfterColon", {"data:{\"a\":1}\n\n"}, {"{\"a\":1}"}},
        Case{"OtherLinesIgnored", {": comment\nevent: finding\nid: 7\n data: [9]\ndata: [2]\nretry: 5\n\n"}, {"[2]"}},
        Case{"BlanksAndTabsCloseABlock", {"data: 1\n \t \ndata: 2\n\n"}, {"1", "2"}},
        Case{"BlankLinesWithoutDataEmitNothing", {"\n\n\n"}, {}},
        Case{"UnclosedLastBlockIsKept", {"data: 1\n\ndata: 2\n"}, {"1"}},
        Case{"PieceEndsMidLine", {"da", "ta: [4", "2]\n", "\n"}, {"[42]"}},
        Case{"PieceSplitsACharacter", {"data: \"\xC3", "\xA9\"\n\n"}, {"\"\xC3\xA9\""}},
        Case{"ManyBlocksInOnePiece", {"data: 1\n\ndata: 2\n\ndata: 3\n\n"}, {"1", "2", "3"}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The block before the bad line has already been delivered and stays. The third piece is valid but
// is not reached, since feed_all stops at the error.
TEST(EventBlockReader, ALineThatIsNotUtf8EndsTheReading) {
  const Fed fed = feed_all({"data: 1\n\n", "data: \xFF\xFE\n\n", "data: 3\n\n"});
  EXPECT_EQ(fed.blocks, std::vector<std::string>{"1"});
  ASSERT_TRUE(fed.error);
  EXPECT_TRUE(fed.error->starts_with("coach stream emitted invalid UTF-8: ")) << *fed.error;
}

TEST(EventBlockReader, HoldsLinesAndEventsToTheirBounds) {
  constexpr std::size_t line_limit = std::size_t{1} << 20;
  constexpr std::size_t event_limit = std::size_t{4} << 20;
  const std::string too_long = "coach stream sent a line longer than 1 MiB";
  const std::string too_large = "coach stream sent an event larger than 4 MiB";
  // "data:" takes five bytes, so the whole line is exactly 1048576 bytes, with its line ending not
  // counted.
  const std::string data_at_limit = "data:" + std::string(line_limit - 5, 'x');
  // Four data lines of 1 MiB - 5 bytes each, joined by three line feeds: 16 bytes short of 4 MiB.
  std::string four_lines;
  // The four payloads and their three joins make 4194287 bytes. A fifth data line adds one more
  // line feed, so 16 bytes of payload reach 4194304 exactly and 17 go over.
  for (int line = 0; line < 4; ++line) four_lines += data_at_limit + "\n";
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::optional<std::string> error;
    std::size_t blocks;
  } cases[] = {
      {"line at the bound", {data_at_limit + "\r\n\n"}, std::nullopt, 1},
      {"line one byte over", {data_at_limit + "y\n\n"}, too_long, 0},
      {"line that never ends", {data_at_limit, "yy"}, too_long, 0},
      {"line over the bound inside one piece", {data_at_limit + "y" + "\ndata: 2\n\n"}, too_long, 0},
      {"event at the bound", {four_lines + "data:" + std::string(16, 'x') + "\n\n"}, std::nullopt, 1},
      {"event one byte over", {four_lines + "data:" + std::string(17, 'x') + "\n\n"}, too_large, 0},
  };
  for (const auto& c : cases) {
    const Fed fed = feed_all(c.pieces);
    EXPECT_EQ(fed.error, c.error) << c.name;
    EXPECT_EQ(fed.blocks.size(), c.blocks) << c.name;
    if (!fed.blocks.empty()) {
      EXPECT_LE(fed.blocks.front().size(), event_limit) << c.name;
    }
  }
}

}  // namespace
