/*
 * Writes a guild's findings to a file, as JSON or Markdown depending on the file name. The whole
 * document is built in memory first and then handed to an atomic write, and the outcome of that
 * write is the outcome of the export.
 */
#include "coach/findings_export.hpp"

#include "coach/findings_markdown.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "json/codec.hpp"

#include <cstdint>

namespace qm::coach {
namespace {

// The JSON form; its fields are declared in ascending key order, as every object in it is written.
struct FindingsDocument {
  std::string exported_at;
  std::vector<json::Value> findings;  // free values, so their keys come out sorted
  std::string guild_slug;
  std::string kind = "quillmarrow.marshal14.findings";
  std::uint32_t version = 1;
};

}  // namespace
}  // namespace qm::coach

namespace qm::json {

// Fields are listed by key in ascending order, so a new one belongs at its alphabetical place and
// not at the end.
template <>
struct Layout<coach::FindingsDocument> {
  static constexpr std::string_view name = "FindingsDocument";
  static constexpr auto fields = std::tuple{
      field("exportedAt", &coach::FindingsDocument::exported_at), field("findings", &coach::FindingsDocument::findings),
      field("guildSlug", &coach::FindingsDocument::guild_slug),   field("kind", &coach::FindingsDocument::kind),
      field("version", &coach::FindingsDocument::version),
  };
};

}  // namespace qm::json

namespace qm::coach {
namespace {

std::string findings_json(std::string_view guild_slug, std::string exported_at,
                          const std::vector<CoachFinding>& findings) {
  // The members are filled by position, so their order in the struct matters here; kind and
  // version keep their defaults.
  FindingsDocument document{std::move(exported_at), {}, std::string(guild_slug)};
  // Each finding goes through text and back to become a free value; value() takes for granted that
  // the encoder's own output parses.
  for (const CoachFinding& finding : findings)
    document.findings.push_back(json::parse_value(json::encode(finding)).value());
  return json::encode_pretty(document);
}

}  // namespace

MaybeFailure coach_export_findings(const std::filesystem::path& path, std::string_view guild_slug,
                                   const std::vector<CoachFinding>& findings) {
  // Checked before anything is written, so an empty export creates neither file nor folder.
  if (findings.empty()) return Failure{std::string(kNoFindingsToExport)};
  std::string exported_at = now_rfc3339();
  // The name is lowered first, so "Raid.JSON" gives JSON, while any other ending, or none, gives
  // Markdown. Only the chosen branch runs, so the time is moved from solely in the JSON case.
  const std::string document = ascii_lower(path.string()).ends_with(".json")
                                   ? findings_json(guild_slug, std::move(exported_at), findings)
                                   : coach_findings_markdown(guild_slug, exported_at, findings);
  return write_file_atomically(path, document, MissingFolders::create);
}

}  // namespace qm::coach
