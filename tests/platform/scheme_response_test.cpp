/*
 * Checks how a host and a path become a status, headers and a body for the app's own pages. The
 * fixture compresses a few small files, wraps them in DecodedUiFiles as the app's embedded files
 * would be, and each test asks build_scheme_response for one path at a time. Between them the
 * tests cover a direct hit, the fallbacks for unknown paths, and the refusals.
 */
#include "platform/scheme_response.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::platform::build_scheme_response;
using qm::platform::kContentSecurityPolicy;
using qm::shell::EmbeddedFile;

std::string brotli(const std::string& text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  // Goes in as the room available and comes back as the bytes written, which is why out is cut to
  // it afterwards.
  size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const uint8_t*>(text.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// Returns the first value under exactly this name. A header that is absent and one that is empty
// both give "", so comparing with "" also checks for absence.
std::string header(const qm::platform::SchemeResponse& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "";
}

// Members initialise in declaration order, so the compressed strings must stay above files_, and
// files_ above decoded_. The damaged entry does not stop decoded_ from being built; it shows up
// only when its path is requested.
class SchemeResponseTest : public testing::Test {
 protected:
  const std::string page_ = brotli("<!doctype html><div id=\"root\"></div>");
  const std::string script_ = brotli("console.log('app')");
  const std::string settings_ = brotli("<p>settings</p>");
  const std::string damaged_ = "\x1b\x7f not brotli";
  const std::vector<EmbeddedFile> files_{
      {"/index.html", page_},
      {"/assets/index-1a2b.js", script_},
      {"/settings.html", settings_},
      {"/broken.css", damaged_},
  };
  const qm::shell::DecodedUiFiles decoded_{files_};
};

TEST_F(SchemeResponseTest, ServesTheDecodedEntryWithItsTypeAndThePagePolicy) {
  auto response = build_scheme_response(decoded_, "localhost", "/assets/index-1a2b.js");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(*response.body, "console.log('app')");
  EXPECT_EQ(response.content_type, "text/javascript");
  EXPECT_EQ(header(response, "Content-Security-Policy"), kContentSecurityPolicy);
  EXPECT_EQ(header(response, "Content-Encoding"), "");  // already decoded
}

TEST_F(SchemeResponseTest, UnknownPathsFallBackToTheirPageOrTheAppPage) {
  struct Case {
    const char* path;
    const char* body;
  };
  // "/settings" has no entry of that name but finds /settings.html, while "/raid-check/anything"
  // matches no page and gets /index.html, as do "/" and the empty path.
  for (const Case& c :
       {Case{"/", "<!doctype html><div id=\"root\"></div>"}, Case{"", "<!doctype html><div id=\"root\"></div>"},
        Case{"/settings", "<p>settings</p>"}, Case{"/raid-check/anything", "<!doctype html><div id=\"root\"></div>"}}) {
    auto response = build_scheme_response(decoded_, "localhost", c.path);
    EXPECT_EQ(response.status, 200) << c.path;
    EXPECT_EQ(*response.body, c.body) << c.path;
  }
  EXPECT_EQ(build_scheme_response(decoded_, "localhost", "/settings").content_type, "text/html");
}

TEST_F(SchemeResponseTest, OtherHostsAndDamagedEntriesAreErrorsNotPages) {
  auto other_host = build_scheme_response(decoded_, "evil.example", "/index.html");
  EXPECT_EQ(other_host.status, 404);
  EXPECT_EQ(other_host.body->find("<div"), std::string::npos);

  auto damaged = build_scheme_response(decoded_, "localhost", "/broken.css");
  EXPECT_EQ(damaged.status, 500);
  EXPECT_NE(damaged.body->find("/broken.css"), std::string::npos);

  // Without /index.html the last fallback has nothing to serve, so an unknown path ends as 404
  // rather than 200.
  const std::vector<EmbeddedFile> no_page{{"/assets/index-1a2b.js", script_}};
  EXPECT_EQ(build_scheme_response(qm::shell::DecodedUiFiles(no_page), "localhost", "/missing").status, 404);
}

}  // namespace
