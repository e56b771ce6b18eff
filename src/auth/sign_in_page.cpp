/*
 * Builds the HTML answer the browser shows at the end of a sign-in, from one template and a table
 * of texts. sign_in_page first puts in the service's name, then walks the table and replaces each
 * marker with the wording for success or failure. Markers are matched as exact text, so template
 * and table must spell them alike: a marker without a row would be shown to the user as it stands.
 */
#include "auth/sign_in_page.hpp"

#include "auth/server_address.hpp"
#include "common/text/text.hpp"

#include <array>
#include <string_view>

namespace qm::auth {

namespace {

// The styles and the icon are inline and no font is loaded, so the page needs no further request
// for its look. The raw string ends at the first )html" and that sequence must not appear in the
// markup. The .dot.pulse rule takes effect only when the DOT_PULSE_CLASS marker is filled with
// pulse.
constexpr std::string_view SIGN_IN_PAGE_TEMPLATE = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<title>{{TITLE}}</title>
<style>
:root {
  --teal-1: #86eaea; --teal-2: #17cfcf; --teal-3: #066f6f;
  --green: #4cda57; --amber: #f5c451;
  --text-1: #f5f7f7; --text-2: rgba(255,255,255,.78); --text-3: rgba(255,255,255,.56); --text-4: rgba(255,255,255,.36);
}
* { box-sizing: border-box; }
html, body { margin: 0; min-height: 100%; }
body {
  background: radial-gradient(ellipse 80% 50% at 50% 0%, rgba(23,207,207,.12), transparent 70%), #0f1010;
  color: var(--text-1);
  font-family: Inter, system-ui, -apple-system, "Segoe UI", Roboto, sans-serif;
  -webkit-font-smoothing: antialiased;
}
main { max-width: 520px; margin: 0 auto; padding: clamp(24px, 6vw, 56px); }
@media (prefers-reduced-motion: no-preference) {
  main { animation: rise .55s cubic-bezier(.16,1,.3,1) both; }
  @keyframes rise { from { opacity: 0; transform: translateY(10px); } to { opacity: 1; transform: none; } }
}
.brand { display: flex; align-items: center; gap: 10px; margin-bottom: 28px; font-weight: 600; }
.mark { width: 24px; height: 24px; border-radius: 6px; display: grid; place-items: center;
  background: linear-gradient(135deg, var(--teal-2), var(--teal-3)); }
.tag { margin-left: auto; font: 500 11px/1 "IBM Plex Mono", ui-monospace, monospace; letter-spacing: .08em;
  text-transform: uppercase; color: var(--text-4); }
.card { background: #131515; border: 1px solid rgba(255,255,255,.08); border-radius: 8px; padding: 24px;
  box-shadow: 0 12px 40px rgba(0,0,0,.35); }
.eyebrow { margin: 0 0 8px; font-size: 11px; letter-spacing: .1em; text-transform: uppercase; color: var(--text-4); }
h1 { margin: 0 0 10px; font-size: 22px; line-height: 1.25; }
.lede { margin: 0 0 18px; color: var(--text-2); line-height: 1.55; }
.pill { display: inline-flex; align-items: center; gap: 8px; padding: 5px 11px; border-radius: 999px;
  background: rgba(255,255,255,.05); border: 1px solid rgba(255,255,255,.08); font-size: 13px; color: var(--text-1); }
.dot { width: 6px; height: 6px; border-radius: 50%; }
.dot.pulse { animation: pulse 1.6s ease-in-out infinite; }
@keyframes pulse { 0%, 100% { opacity: 1; } 50% { opacity: .35; } }
ol { list-style: none; margin: 20px 0 0; padding: 0; display: grid; gap: 10px; }
li { display: flex; gap: 10px; align-items: baseline; color: var(--text-2); font-size: 14px; line-height: 1.5; }
.step { flex: none; min-width: 20px; padding: 1px 6px; border-radius: 4px; text-align: center;
  font: 500 11px/1.6 "IBM Plex Mono", ui-monospace, monospace; color: var(--teal-1); background: rgba(23,207,207,.1); }
.foot { margin-top: 22px; font-size: 12px; color: var(--text-3); }
</style>
</head>
<body>
<main>
  <div class="brand">
    <span class="mark"><svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="#fff" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><path d="M12 2.5 4.5 5.5v6c0 4.6 3.2 8.3 7.5 10 4.3-1.7 7.5-5.4 7.5-10v-6z"/><path d="m8.5 12 2.5 2.5 4.5-5"/></svg></span>
    <span>Quillmarrow</span>
    <span class="tag">{{SERVICE_DOMAIN}}</span>
  </div>
  <section class="card">
    <p class="eyebrow">{{EYEBROW}}</p>
    <h1>{{HEADLINE}}</h1>
    <p class="lede">{{LEDE}}</p>
    <span class="pill"><span class="dot {{DOT_PULSE_CLASS}}" style="background: {{DOT_COLOR}}"></span>{{PILL_TEXT}}</span>
    <ol>
      <li><span class="step">1</span><span>{{STEP_1}}</span></li>
      <li><span class="step">2</span><span>{{STEP_2}}</span></li>
    </ol>
  </section>
  <p class="foot">You can close this tab. Quillmarrow will keep you signed in on this device.</p>
</main>
</body>
</html>
)html";

// One marker and its two wordings. The views point at string literals, which live as long as the
// program, so a row owns nothing.
struct Placeholder {
  std::string_view name;
  std::string_view code_found;
  std::string_view no_code;
};

// Texts go into the page unescaped, so they must already be valid HTML. The two colours name
// variables declared in the template's :root; without a code the dot gets the class "dot pulse"
// and the colour var(--amber). The bytes \xE2\x80\x94 are an em dash in UTF-8, the charset the
// page declares. A tenth row does not compile until the array size grows, and a removed row with
// the size unchanged leaves one with an empty name.
constexpr std::array<Placeholder, 9> PLACEHOLDERS{{
    {"{{TITLE}}", "Quillmarrow sign-in complete", "Quillmarrow sign-in failed"},
    {"{{EYEBROW}}", "Discord sign-in", "Discord sign-in"},
    {"{{HEADLINE}}", "You're signed in to Quillmarrow.", "Sign-in didn't complete."},
    {"{{LEDE}}",
     "Discord verification complete. Your guild role is being applied to this device \xE2\x80\x94 return to the "
     "desktop app to finish.",
     "Quillmarrow didn't receive a Discord authorization code. Return to the desktop app and try signing in again, "
     "or close this tab."},
    {"{{DOT_COLOR}}", "var(--green)", "var(--amber)"},
    {"{{DOT_PULSE_CLASS}}", "", "pulse"},
    {"{{PILL_TEXT}}", "Signed in", "Sign-in failed"},
    {"{{STEP_1}}", "Switch back to the Quillmarrow desktop window.", "Switch back to the Quillmarrow desktop window."},
    {"{{STEP_2}}", "Your tier and guild roles refresh automatically every 12 hours.",
     "Click \"Sign in with Discord\" again to retry."},
}};

}  // namespace

std::string sign_in_page(bool code_found) {
  // The brand row names the service this build was made for.
  std::string page = replace_all(SIGN_IN_PAGE_TEMPLATE, "{{SERVICE_DOMAIN}}", builtin_server_url().substr(8));
  // Each pass searches the result of the one before, so a wording that contained a later row's
  // marker would have it replaced too. None does, which leaves the order of the rows free.
  for (const Placeholder& placeholder : PLACEHOLDERS) {
    page = replace_all(page, placeholder.name, code_found ? placeholder.code_found : placeholder.no_code);
  }
  return page;
}

}  // namespace qm::auth
