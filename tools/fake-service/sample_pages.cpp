/*
 * Builds the service's HTML pages as strings: a shared head and foot with a body between them. The
 * sign-in page turns a fixed table of tiers into links that carry the caller's return address to
 * the login route; the start page puts the applicant snapshot in a read-only field with a copy
 * button. Text from callers passes through html_escaped on its way into the markup, while the
 * fixed titles and labels go in as written.
 */
#include "fake-service/sample_pages.hpp"

#include "model/auth_viewer.hpp"

#include <httplib.h>

#include <string_view>

namespace fake_service {

namespace {

constexpr std::string_view PAGE_HEAD = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<title>{{TITLE}}</title>
<style>
body { margin: 0; background: #0f1010; color: #f5f7f7; font: 15px/1.5 system-ui, sans-serif; }
main { max-width: 560px; margin: 0 auto; padding: 40px 24px; }
h1 { font-size: 22px; margin: 0 0 8px; }
p { color: rgba(255,255,255,.78); }
ul { list-style: none; padding: 0; display: grid; gap: 10px; }
a.tier { display: block; padding: 12px 16px; border-radius: 8px; border: 1px solid rgba(255,255,255,.14);
  background: #131515; color: #f5f7f7; text-decoration: none; }
a.tier:hover, a.tier:focus-visible { border-color: #17cfcf; outline: 2px solid #17cfcf; }
a.tier strong { display: block; }
a.tier span { color: rgba(255,255,255,.66); font-size: 13px; }
textarea { width: 100%; box-sizing: border-box; min-height: 120px; background: #131515; color: #f5f7f7;
  border: 1px solid rgba(255,255,255,.14); border-radius: 8px; padding: 10px; font: 12px/1.4 ui-monospace, monospace; }
button { margin-top: 10px; padding: 8px 16px; border-radius: 8px; border: 0; background: #17cfcf; color: #0f1010;
  font-weight: 600; cursor: pointer; }
button:focus-visible { outline: 2px solid #f5f7f7; outline-offset: 2px; }
</style>
</head>
<body>
<main>
)html";

constexpr std::string_view PAGE_FOOT = "</main>\n</body>\n</html>\n";

struct TierChoice {
  // Sent as the tier query value and repeated in data-tier; the label and description are only for
  // the reader.
  std::string_view tier;
  std::string_view label;
  std::string_view opens;
};

// What each tier opens in the sample guild, lowest first.
constexpr TierChoice TIER_CHOICES[] = {
    {"pug", "Pug", "The public packages and the raid roster; the guild tools show locked."},
    {"member", "Member", "Adds the member packages and WeakAuras, and the boss tools."},
    {"raider", "Raider", "Adds the raider packages."},
    {"officer", "Officer", "Everything: Recruit Scout, Marshal 14 and the officer actions on sign-ups."},
};
// Compares the counts alone: a tier added to kViewerTiers stops the build here, a renamed or
// reordered one does not.
static_assert(std::size(TIER_CHOICES) == qm::kViewerTiers.size());

std::string page(std::string_view title, std::string_view body) {
  std::string text(PAGE_HEAD);
  // The 9 is the length of the title marker in PAGE_HEAD. Without the marker, find returns npos
  // and replace throws. The title and body are not escaped here.
  text.replace(text.find("{{TITLE}}"), 9, title);
  return text.append(body).append(PAGE_FOOT);
}

// Enough for the texts these pages hold: addresses and Base64.
std::string html_escaped(std::string_view text) {
  std::string escaped;
  // Single quotes and closing angle brackets stay as they are, so attribute values must stand in
  // double quotes.
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string tier_choice_page(const std::string& desktop_return_url) {
  std::string body =
      "<h1>Sign in to Sample Guild</h1>\n"
      "<p>This stands in for Discord. Choose who you are; the app signs you in as that viewer.</p>\n<ul>\n";
  for (const TierChoice& choice : TIER_CHOICES) {
    // The query encoding keeps the return address one parameter: a?b=1&c=2 becomes
    // a%3Fb%3D1%26c%3D2. Only then is the whole link escaped for the attribute, which the browser
    // undoes before it follows the link.
    const std::string link =
        "/auth/discord/login?desktopReturnUrl=" + httplib::detail::encode_query_param(desktop_return_url) +
        "&tier=" + std::string(choice.tier);
    body += "<li><a class=\"tier\" data-tier=\"" + std::string(choice.tier) + "\" href=\"" + html_escaped(link) +
            "\"><strong>Sample " + std::string(choice.label) + "</strong><span>" + std::string(choice.opens) +
            "</span></a></li>\n";
  }
  return page("Sample Guild sign-in", body + "</ul>\n");
}

// The browser undoes the escaping when it fills the field, so the snapshot is copied as given. The
// script selects the text first because its fallback, execCommand, copies the selection.
std::string sample_start_page(const std::string& applicant_snapshot) {
  return page("Quillmarrow sample service",
              "<h1>Quillmarrow sample service</h1>\n"
              "<p>An applicant snapshot, as the companion add-on copies it in the game. Sign in as an officer, "
              "open Recruit Scout, then copy it: the view imports it from the clipboard.</p>\n"
              "<label for=\"snapshot\">Applicant snapshot</label>\n"
              "<textarea id=\"snapshot\" readonly>" +
                  html_escaped(applicant_snapshot) +
                  "</textarea>\n"
                  "<button type=\"button\" id=\"copy\">Copy snapshot</button>\n"
                  "<script>\n"
                  "document.getElementById('copy').addEventListener('click', () => {\n"
                  "  const field = document.getElementById('snapshot');\n"
                  "  field.select();\n"
                  "  (navigator.clipboard ? navigator.clipboard.writeText(field.value) : Promise.reject())\n"
                  "    .catch(() => document.execCommand('copy'));\n"
                  "});\n"
                  "</script>\n");
}

void serve_start_page(FakeService& service, const std::string& applicant_snapshot) {
  // The handler owns the finished page, so the snapshot string need not outlive this call and each
  // request gets the same text.
  service.server().Get(
      "/", [page = sample_start_page(applicant_snapshot)](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html; charset=utf-8");
      });
}

}  // namespace fake_service
