// The coach records: what an answer of the service reads as, what fails the whole answer, and
// the exact JSON each record is written back as.
#include "coach/coach_activity.hpp"
#include "coach/coach_dossier.hpp"
#include "coach/coach_finding.hpp"
#include "coach/coach_session_records.hpp"
#include "coach/warcraft_logs_reports.hpp"
#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace qm::coach;
using qm::json::decode;
using qm::json::encode;

// Reads the text as the record and writes it back; the reader's error text when it fails.
template <class Record>
std::string round_trip(std::string_view text) {
  // Folds both outcomes into one string, so a table row needs a single expected text. The two
  // can't be confused: a written record starts with a brace, a failure with "error: ".
  auto record = decode<Record>(text);
  return record ? encode(*record) : "error: " + record.error();
}

// One row of the table. The function member hides the record type, so rows for different records
// fit in the same list.
struct RoundTrip {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters and
  // digits.
  std::string name;
  std::function<std::string(std::string_view)> read_back;
  std::string input;
  std::string expected;  // written form, or the start of the error ("error: ...")
};

// GoogleTest finds this by argument lookup and shows the input text when a case fails; without it
// the struct would be printed as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.input; }

class CoachRecordsRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CoachRecordsRoundTrip, ReadsAndWritesBack) {
  const RoundTrip& c = GetParam();
  const std::string got = c.read_back(c.input);
  // An expected error is matched as a prefix, so a row may stop before details such as a position,
  // and a bare "error: " accepts whatever failure comes. A written record has to match to the last
  // character.
  if (c.expected.starts_with("error: ")) EXPECT_TRUE(got.starts_with(c.expected)) << got;
  else EXPECT_EQ(got, c.expected);
}

// What an empty object or an empty array reads as: absent keys take empty defaults, and an absent
// or null frame is not written at all. FrameKeysSorted cuts off the closing brace and appends the
// frame, so this text must end with that single brace.
const std::string EMPTY_FINDING =
    R"({"id":"","guildSlug":"","severity":"","title":"","body":"","citations":[],"createdAt":0})";
// Two rows cut this text at fixed offsets. The first 23 characters are the brace, the id and the
// guildSlug with empty values, so substr(23) goes on at the comma before "kind"; the empty kind
// takes 10 more, so substr(33) goes on at the comma before "toolName". Renaming or reordering
// these first three fields means changing both numbers.
const std::string EMPTY_ENTRY =
    R"({"id":"","guildSlug":"","kind":"","toolName":"","toolCallId":"","argsPreview":"","resultPreview":"",)"
    R"("isError":false,"text":"","createdAt":0})";
// Unlike a finding's frame, encounterId and sourceRefs are written as null when they hold nothing.
// Confidence is a floating-point number and keeps its decimal: 0.0 here, and 1.0 for an input of
// 1.
const std::string EMPTY_OBSERVATION =
    R"({"id":"","guildSlug":"","subjectType":"","subjectKey":"","encounterId":null,"title":"","body":"",)"
    R"("sourceRefs":null,"visibility":"","confidence":0.0,"createdAt":"","updatedAt":""})";
// The difficulty, its label and both percentages are missing here because a fight leaves them out
// when they are absent or null. The percentages accept whole numbers but are written as floating
// point, so 37 comes back as 37.0.
const std::string EMPTY_FIGHT =
    R"({"id":0,"name":"","encounterId":0,"startTime":0,"endTime":0,"durationMs":0,"kill":false})";

// Rules the rows pin down across the records. An array is read by position: a short one leaves
// defaults, as "[true]" does for CoachAskAccepted, unless a required field such as startedAt is
// missing, and one value too many fails. Whole-number fields refuse 1.5, 5.0 and 1e3 alike. Null
// passes only for optional fields. Unknown keys are skipped, but a repeated field fails, and one
// bad element fails its whole page. Free-form JSON such as frame and sourceRefs is written with
// sorted keys at each depth shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoachRecordsRoundTrip,
    testing::Values(
        // Findings.
        RoundTrip{"EmptyFinding", round_trip<CoachFinding>, "{}", EMPTY_FINDING},
        RoundTrip{"EmptyArrayFinding", round_trip<CoachFinding>, "[]", EMPTY_FINDING},
        RoundTrip{"NullFrameIsNone", round_trip<CoachFinding>, R"({"frame":null})", EMPTY_FINDING},
        RoundTrip{"FrameKeysSorted", round_trip<CoachFinding>,
                  R"({"frame":{"v":3,"kind":"coach-ui-frame","data":{"z":1.0,"a":2}}})",
                  EMPTY_FINDING.substr(0, EMPTY_FINDING.size() - 1) +
                      R"(,"frame":{"data":{"a":2,"z":1.0},"kind":"coach-ui-frame","v":3}})"},
        RoundTrip{"ExtraKeyDropped", round_trip<CoachFinding>, R"({"kind":"x","title":"T"})",
                  R"({"id":"","guildSlug":"","severity":"","title":"T","body":"","citations":[],"createdAt":0})"},
        RoundTrip{"NegativeCreatedAt", round_trip<CoachFinding>, R"({"createdAt":-5})",
                  R"({"id":"","guildSlug":"","severity":"","title":"","body":"","citations":[],"createdAt":-5})"},
        RoundTrip{"FractionalCreatedAt", round_trip<CoachFinding>, R"({"createdAt":1.5})", "error: invalid type"},
        RoundTrip{"TextCreatedAt", round_trip<CoachFinding>, R"({"createdAt":"5"})", "error: invalid type"},
        RoundTrip{"NullCitations", round_trip<CoachFinding>, R"({"citations":null})", "error: invalid type: null"},
        RoundTrip{"TitleTwice", round_trip<CoachFinding>, R"({"title":"a","title":"b"})",
                  "error: duplicate field `title`"},
        RoundTrip{"CitationWithoutLabel", round_trip<CoachFinding>, R"({"citations":[{"url":"https://x"}]})",
                  "error: missing field `label`"},
        RoundTrip{"CitationForms", round_trip<CoachFinding>,
                  R"({"citations":[["Logs"],{"label":"Wiki","url":null},["Guide","https://g"]]})",
                  R"({"id":"","guildSlug":"","severity":"","title":"","body":"","citations":[{"label":"Logs"},)"
                  R"({"label":"Wiki"},{"label":"Guide","url":"https://g"}],"createdAt":0})"},
        RoundTrip{"FindingTooLong", round_trip<CoachFinding>, R"(["","","","","",[],0,null,null,null,1])", "error: "},
        RoundTrip{"EmptyFindingsPage", round_trip<CoachFindingsPage>, "{}", R"({"findings":[]})"},
        RoundTrip{"NullFindingsList", round_trip<CoachFindingsPage>, R"({"findings":null})",
                  "error: invalid type: null"},
        RoundTrip{"OneBadFindingFailsThePage", round_trip<CoachFindingsPage>, R"({"findings":[{},{"title":7}]})",
                  "error: invalid type: integer `7`"},
        RoundTrip{"FindingsPageNull", round_trip<CoachFindingsPage>, "null",
                  "error: invalid type: null, expected struct CoachFindingsPage"},
        // Activity.
        RoundTrip{"EmptyActivityPage", round_trip<CoachActivityPage>, "{}", R"({"activity":[]})"},
        RoundTrip{"OneEmptyEntry", round_trip<CoachActivityPage>, R"({"activity":[{}]})",
                  R"({"activity":[)" + EMPTY_ENTRY + "]}"},
        RoundTrip{"NullActivity", round_trip<CoachActivityPage>, R"({"activity":null})", "error: invalid type: null"},
        RoundTrip{"TextIsError", round_trip<CoachActivityPage>, R"({"activity":[{"isError":"yes"}]})",
                  "error: invalid type"},
        RoundTrip{"WholeFloatCreatedAt", round_trip<CoachActivityEntry>, R"({"createdAt":5.0})", "error: invalid type"},
        RoundTrip{"EntryAsTwoTexts", round_trip<CoachActivityEntry>, R"(["a1","g"])",
                  R"({"id":"a1","guildSlug":"g")" + EMPTY_ENTRY.substr(23)},
        RoundTrip{"EntryOfElevenValues", round_trip<CoachActivityEntry>, R"(["","","","","","","",false,"",0,1])",
                  "error: "},
        RoundTrip{"TextInPlaceOfEntry", round_trip<CoachActivityPage>, R"({"activity":["x"]})",
                  "error: invalid type: string \"x\", expected struct CoachActivityEntry"},
        RoundTrip{"NestedUnknownKeySkipped", round_trip<CoachActivityEntry>,
                  R"({"extra":{"deep":[1]},"kind":"thinking"})",
                  R"({"id":"","guildSlug":"","kind":"thinking")" + EMPTY_ENTRY.substr(33)},
        // Dossiers.
        RoundTrip{"EmptyDossierPage", round_trip<CoachDossierPage>, "{}", R"({"observations":[]})"},
        RoundTrip{"EmptyObservation", round_trip<CoachDossierObservation>, R"({"encounterId":null})",
                  EMPTY_OBSERVATION},
        RoundTrip{"ConfidenceOne", round_trip<CoachDossierObservation>, R"({"confidence":1,"encounterId":7})",
                  R"({"id":"","guildSlug":"","subjectType":"","subjectKey":"","encounterId":7,"title":"","body":"",)"
                  R"("sourceRefs":null,"visibility":"","confidence":1.0,"createdAt":"","updatedAt":""})"},
        RoundTrip{"NullConfidence", round_trip<CoachDossierObservation>, R"({"confidence":null})",
                  "error: invalid type: null"},
        RoundTrip{
            "SourceRefsSorted", round_trip<CoachDossierObservation>, R"({"sourceRefs":[{"b":1,"a":{"d":0,"c":0}}]})",
            R"({"id":"","guildSlug":"","subjectType":"","subjectKey":"","encounterId":null,"title":"","body":"",)"
            R"("sourceRefs":[{"a":{"c":0,"d":0},"b":1}],"visibility":"","confidence":0.0,"createdAt":"","updatedAt":""})"},
        // Warcraft Logs reports and fights.
        RoundTrip{"EmptyReportsPage", round_trip<CoachGuildReportsPage>, "{}", R"({"guildSlug":"","reports":[]})"},
        RoundTrip{
            "ReportWithoutZone", round_trip<CoachGuildReportsPage>, R"({"reports":[{"code":"ab","extra":1}]})",
            R"({"guildSlug":"","reports":[{"code":"ab","title":"","startTime":0,"endTime":0,"zoneId":null,"zoneName":null}]})"},
        RoundTrip{"ReportAsArray", round_trip<CoachGuildReport>, R"(["ab","T",1,2,3,"Z"])",
                  R"({"code":"ab","title":"T","startTime":1,"endTime":2,"zoneId":3,"zoneName":"Z"})"},
        RoundTrip{"ReportOfSevenValues", round_trip<CoachGuildReport>, R"(["ab","T",1,2,3,"Z",0])", "error: "},
        RoundTrip{"ExponentStartTime", round_trip<CoachGuildReportsPage>, R"({"reports":[{"startTime":1e3}]})",
                  "error: invalid type"},
        RoundTrip{"NullReports", round_trip<CoachGuildReportsPage>, R"({"reports":null})", "error: invalid type: null"},
        RoundTrip{"ReportsPageNull", round_trip<CoachGuildReportsPage>, "null",
                  "error: invalid type: null, expected struct CoachGuildReportsPage"},
        RoundTrip{"EmptyFightsPage", round_trip<CoachReportFightsPage>, "{}", R"({"reportCode":"","fights":[]})"},
        RoundTrip{"FightOptionalsLeftOut", round_trip<CoachReportFight>,
                  R"({"difficulty":null,"difficultyLabel":null,"bossPercentage":null})", EMPTY_FIGHT},
        RoundTrip{
            "FightPercentages", round_trip<CoachReportFight>,
            R"({"difficulty":4,"difficultyLabel":"Heroic","bossPercentage":37,"fightPercentage":12.5,"kill":true})",
            R"({"id":0,"name":"","encounterId":0,"difficulty":4,"difficultyLabel":"Heroic","startTime":0,"endTime":0,)"
            R"("durationMs":0,"kill":true,"bossPercentage":37.0,"fightPercentage":12.5})"},
        RoundTrip{"NullKillFailsThePage", round_trip<CoachReportFightsPage>, R"({"fights":[{},{"kill":null}]})",
                  "error: invalid type: null"},
        RoundTrip{"FightsPageNull", round_trip<CoachReportFightsPage>, "null",
                  "error: invalid type: null, expected struct CoachReportFightsPage"},
        // Session and question answers.
        RoundTrip{"SessionInfo", round_trip<CoachSessionInfo>, R"({"startedAt":12,"guildSlug":"g","x":0})",
                  R"({"guildSlug":"g","startedAt":12})"},
        RoundTrip{"SessionInfoWithoutStart", round_trip<CoachSessionInfo>, R"({"guildSlug":"g"})",
                  "error: missing field `startedAt`"},
        RoundTrip{"SessionInfoShortArray", round_trip<CoachSessionInfo>, R"(["g"])", "error: "},
        RoundTrip{"EmptyAskAccepted", round_trip<CoachAskAccepted>, "{}",
                  R"({"ok":false,"accepted":false,"askId":""})"},
        RoundTrip{"AskAcceptedShortArray", round_trip<CoachAskAccepted>, "[true]",
                  R"({"ok":true,"accepted":false,"askId":""})"},
        RoundTrip{"NullAskId", round_trip<CoachAskAccepted>, R"({"askId":null})", "error: invalid type: null"}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

}  // namespace
