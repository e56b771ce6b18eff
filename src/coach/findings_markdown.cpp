/*
 * Builds the whole export in one pass: a head with guild, export time and count, then one numbered
 * section per finding in the order given. All text goes through a single line buffer, which is
 * moved out at the end. A finding's frame, canvas or panel can show up twice, as a short kind line
 * among the bullets and as a folded JSON block that closes its section.
 */
#include "coach/findings_markdown.hpp"

#include "coach/epoch_millis_text.hpp"
#include "common/text/text.hpp"
#include "json/codec.hpp"

namespace qm::coach {
namespace {

// Each add ends its own line and returns the object, so calls chain. take() moves the text out, so
// it must be the last call.
class Lines {
 public:
  Lines& add(std::string_view line) {
    text_.append(line);
    text_ += '\n';
    return *this;
  }
  Lines& blank() { return add({}); }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string code(std::string_view value) { return "`" + std::string(value) + "`"; }

// The pointer leads into the finding itself and lives no longer than it; null stands for an absent
// value, which text_member accepts.
const json::Value* held(const std::optional<json::Value>& value) { return value ? &*value : nullptr; }

// The member of a JSON object when it is a text.
const std::string* text_member(const json::Value* value, std::string_view key) {
  const json::Value* member = value ? value->find(key) : nullptr;
  return member ? member->get_if<std::string>() : nullptr;
}

// The first of frame, canvas and panel whose "kind" is a text wins; one without such a kind is
// passed over, and the bullet is left out when none has it.
std::optional<std::string> kind_line(const CoachFinding& finding) {
  if (const std::string* kind = text_member(held(finding.frame), "kind")) return "- Frame: " + code(*kind);
  if (const std::string* kind = text_member(held(finding.canvas), "kind")) {
    // The canvas can be dereferenced here because text_member found a kind in it. Missing "ops",
    // or "ops" that is not an array, counts as 0.
    const json::Value* ops = finding.canvas->find("ops");
    const json::Array* list = ops ? ops->get_if<json::Array>() : nullptr;
    return "- Canvas: " + code(*kind) + " (" + std::to_string(list ? list->size() : 0) + " ops)";
  }
  if (const std::string* kind = text_member(held(finding.panel), "kind")) return "- Panel: " + code(*kind);
  return std::nullopt;
}

void add_structured_section(Lines& lines, const json::Value& value, std::string_view heading,
                            std::string_view summary_key, std::string_view name) {
  if (const std::string* summary = text_member(&value, summary_key); summary && !is_blank(*summary))
    lines.add(heading).blank().add(trim(*summary)).blank();
  // Written even when there is no summary. The blank line after the summary tag ends the HTML
  // block, so that Markdown readers treat the fence below as a code block.
  lines.add("<details>")
      .add("<summary>Structured " + std::string(name) + " JSON</summary>")
      .blank()
      .add("```json")
      .add(json::encode_pretty(value))
      .add("```")
      .add("</details>")
      .blank();
}

void add_finding(Lines& lines, std::size_t number, const CoachFinding& finding) {
  lines.add("## " + std::to_string(number) + ". " + std::string(trim(finding.title))).blank();
  lines.add("- Severity: " + code(finding.severity));
  lines.add("- Created: " + code(epoch_millis_text(finding.created_at)));
  if (const auto kind = kind_line(finding)) lines.add(*kind);
  lines.blank();
  if (const std::string_view body = trim(finding.body); !body.empty()) lines.add(body).blank();
  if (!finding.citations.empty()) {
    lines.add("### Sources").blank();
    for (const CoachFindingCitation& citation : finding.citations) {
      // A citation without a URL, or with a blank one, becomes a plain bullet instead of a link
      // with no target.
      if (citation.url && !is_blank(*citation.url)) lines.add("- [" + citation.label + "](" + *citation.url + ")");
      else lines.add("- " + citation.label);
    }
    lines.blank();
  }
  // At most one section is written, chosen by presence alone: a finding with both a frame and a
  // canvas shows only the frame's JSON.
  if (finding.frame) add_structured_section(lines, *finding.frame, "### Frame Summary", "summary", "frame");
  else if (finding.canvas) add_structured_section(lines, *finding.canvas, "### Canvas Summary", "summary", "canvas");
  else if (finding.panel) add_structured_section(lines, *finding.panel, "### Suggested Action", "suggest", "panel");
}

}  // namespace

std::string coach_findings_markdown(std::string_view guild_slug, std::string_view exported_at,
                                    const std::vector<CoachFinding>& findings) {
  Lines lines;
  lines.add("# Marshal 14 Findings").blank();
  lines.add("- Guild: " + code(guild_slug));
  lines.add("- Exported: " + code(exported_at));
  lines.add("- Findings: " + code(std::to_string(findings.size()))).blank();
  for (std::size_t index = 0; index < findings.size(); ++index) add_finding(lines, index + 1, findings[index]);
  return lines.take();
}

}  // namespace qm::coach
