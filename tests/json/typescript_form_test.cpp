// The TypeScript form of declared records: every member rule and member type, the records a record
// holds after it and each once, a word set's members as its union, and two records of one name refused.
#include "json/typescript_form.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm::json {
namespace {

// Held by Reminder in three ways and by Timeline directly, so the form reaches it along several
// paths but may write it only once.
struct Cue {
  std::string label;
};

// The members pair the writing rules with the member types, nested ones included; the expected
// text below has one line for each, in the order of the layout.
struct Reminder {
  std::string id;
  std::optional<std::string> note;
  std::optional<std::int64_t> at;
  std::vector<std::string> tags;
  bool muted = false;
  // An optional inside a list has to be put in brackets, `(Cue | null)[]`, since `Cue | null[]`
  // would mean a Cue or a list of nulls.
  std::vector<std::optional<Cue>> cues;
  std::map<std::string, double> weights;
  Value payload;
  Cue first;
  std::optional<Cue> last;
};

// Its own reminders and opening are enough to bring in both other records.
struct Timeline {
  std::vector<Reminder> reminders;
  Cue opening;
};

// The order counts: the union lists the words as they stand here, and is_calm compares with the
// first one.
constexpr std::array<std::string_view, 2> kMoods = {"Calm", "Needs attention"};
constexpr WordSet kMoodWords{"Mood", kMoods};

// The same word set is used by two members, one always written and one left out when empty.
struct Mark {
  std::string mood;
  std::string previous_mood;
};

// A mood and whether it is calm, derived by a rule.
struct Verdict {
  std::string mood;
};

// Only the result type reaches the TypeScript form, as `calm: boolean`; the rule is not run there.
bool is_calm(const Verdict& verdict) { return verdict.mood == kMoods[0]; }

namespace other {
// A different C++ type whose layout gives the same name as the Cue above, to provoke the clash.
struct Cue {
  std::string text;
};
}  // namespace other

}  // namespace

template <>
struct Layout<Cue> {
  static constexpr std::string_view name = "Cue";
  static constexpr auto fields = std::tuple{field("label", &Cue::label)};
};

// The rule decides how absence is typed. A plain optional is written as null, giving `note: string
// | null`, while omit_absent leaves the key out, giving `at?: number` without null. The omit_empty
// and only_true members likewise get a question mark.
template <>
struct Layout<Reminder> {
  static constexpr std::string_view name = "Reminder";
  static constexpr auto fields = std::tuple{
      field("id", &Reminder::id).required(),
      field("note", &Reminder::note),
      field("at", &Reminder::at, omit_absent),
      field("tags", &Reminder::tags, omit_empty),
      field("muted", &Reminder::muted, only_true),
      field("cues", &Reminder::cues),
      field("weights", &Reminder::weights),
      field("payload", &Reminder::payload),
      field("first", &Reminder::first),
      field("last", &Reminder::last, omit_absent),
  };
};

template <>
struct Layout<Timeline> {
  static constexpr std::string_view name = "Timeline";
  static constexpr auto fields = std::tuple{
      field("reminders", &Timeline::reminders),
      field("opening", &Timeline::opening),
  };
};

template <>
struct Layout<Mark> {
  static constexpr std::string_view name = "Mark";
  static constexpr auto fields = std::tuple{
      field("mood", &Mark::mood).one_of(kMoodWords),
      field("previousMood", &Mark::previous_mood, omit_empty).one_of(kMoodWords),
  };
};

// The derived key has no member behind it, so its type has to come from the function.
template <>
struct Layout<Verdict> {
  static constexpr std::string_view name = "Verdict";
  static constexpr auto fields =
      std::tuple{field("mood", &Verdict::mood).one_of(kMoodWords), derived("calm", &is_calm)};
};

template <>
struct Layout<other::Cue> {
  static constexpr std::string_view name = "Cue";
  static constexpr auto fields = std::tuple{field("text", &other::Cue::text)};
};

namespace {

// Adding Reminder after Timeline writes nothing new, because Timeline has already brought it in.
TEST(TypescriptForm, MembersAreTypedAsWrittenAndEachRecordComesOnceBeforeTheRecordsItHolds) {
  TypescriptForm form;
  form.add<Timeline>();
  form.add<Reminder>();
  EXPECT_EQ(form.text(),
            "export interface Timeline {\n"
            "  reminders: Reminder[];\n"
            "  opening: Cue;\n"
            "}\n"
            "\n"
            "export interface Reminder {\n"
            "  id: string;\n"
            "  note: string | null;\n"
            "  at?: number;\n"
            "  tags?: string[];\n"
            "  muted?: boolean;\n"
            "  cues: (Cue | null)[];\n"
            "  weights: Record<string, number>;\n"
            "  payload: unknown;\n"
            "  first: Cue;\n"
            "  last?: Cue;\n"
            "}\n"
            "\n"
            "export interface Cue {\n"
            "  label: string;\n"
            "}\n");
}

// Mark's form: the record, then the union of its word set.
constexpr std::string_view kMarkForm =
    "export interface Mark {\n"
    "  mood: Mood;\n"
    "  previousMood?: Mood;\n"
    "}\n"
    "\n"
    "export type Mood = \"Calm\" | \"Needs attention\";\n";

// As an argument the record is typed inline and previousMood loses its question mark: the caller
// has to give it, although the written record may lack it.
TEST(TypescriptForm, MembersOfAWordSetAreTypedAsItsUnionWrittenOnce) {
  TypescriptForm form;
  form.add<Mark>();
  EXPECT_EQ(form.argument_type<Mark>(), "{ mood: Mood; previousMood: Mood }");
  EXPECT_EQ(form.text(), kMarkForm);
}

// The derived key is typed by its rule, and the set Mark already wrote stays once when Verdict holds it.
TEST(TypescriptForm, AKeyDerivedByARuleIsTypedAsTheRuleGivesIt) {
  // Mark has to be added first here, since the expected text begins with its form and the union,
  // and Verdict follows without a second union.
  TypescriptForm form;
  form.add<Mark>();
  form.add<Verdict>();
  EXPECT_EQ(form.text(), std::string(kMarkForm) +
                             "\n"
                             "export interface Verdict {\n"
                             "  mood: Mood;\n"
                             "  calm: boolean;\n"
                             "}\n");
}

// Interfaces are told apart by the layout's name, not by the C++ type. Two different shapes under
// one exported name would be ambiguous, so the second add throws.
TEST(TypescriptForm, TwoRecordsOfOneNameAreRefused) {
  TypescriptForm form;
  form.add<Cue>();
  EXPECT_THROW(form.add<other::Cue>(), std::logic_error);
}

}  // namespace
}  // namespace qm::json
