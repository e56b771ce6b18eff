/*
 * Tests the four steps that bring a built-in page to a browser: finding the file for a request
 * path, undoing its Brotli compression, naming its MIME type, and handing out decoded bytes
 * through DecodedUiFiles. The lookup tests leave the contents empty, as only paths matter there.
 * The decoding tests compress their own inputs with brotli(), so the expected bytes are known, and
 * cut or extend the result where an error is wanted.
 */
#include "shell/embedded_ui.hpp"

#include "shell/decoded_ui_files.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string brotli(const std::string& bytes) {
  // size serves twice: it goes into the encoder as the room in out and comes back as the number of
  // bytes written, which the resize below cuts out to.
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  std::string out(size, '\0');
  // An ASSERT would not compile here, because it returns without a value and this function returns
  // a string.
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                    reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// Some entries compete on purpose: /both could be both.html or both/index.html, and /exact also
// exists as exact.html, so a wrong order of fallbacks shows up as a wrong file.
const std::vector<qm::shell::EmbeddedFile> kSite = {
    {"/index.html", ""}, {"/assets/app-1a2b3c.js", ""}, {"/about.html", ""}, {"/guide/index.html", ""},
    {"/both.html", ""},  {"/both/index.html", ""},      {"/exact", ""},      {"/exact.html", ""},
};

struct LookupCase {
  std::string request;
  std::string served;
};

TEST(EmbeddedUiLookup, FallsBackFromThePathToHtmlToFolderIndexToThePage) {
  // "/guide" matches neither itself nor "/guide.html", so it reaches "/guide/index.html".
  // "/guide/" with its slash gets the main page instead, and so does "/ABOUT", because case
  // counts.
  const std::vector<LookupCase> cases = {
      {"/index.html", "/index.html"},
      {"/assets/app-1a2b3c.js", "/assets/app-1a2b3c.js"},
      {"/about", "/about.html"},
      {"/guide", "/guide/index.html"},
      {"/both", "/both.html"},
      {"/exact", "/exact"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/assets/gone-000000.js", "/index.html"},
      {"/ABOUT", "/index.html"},
      {"/guide/", "/index.html"},
  };
  for (const auto& c : cases) {
    const auto* file = qm::shell::find_embedded_file(kSite, c.request);
    // Must stop the test on null, since the next line reads through the pointer.
    ASSERT_NE(file, nullptr) << c.request;
    EXPECT_EQ(file->path, c.served) << c.request;
  }
}

TEST(EmbeddedUiLookup, FindsNothingWhenTheTableHasNoPage) {
  // Without "/index.html" the last fallback has no target, so a miss gives null; an exact path is
  // still found.
  const std::vector<qm::shell::EmbeddedFile> files = {{"/assets/app.js", ""}};
  EXPECT_EQ(qm::shell::find_embedded_file(files, "/missing"), nullptr);
  EXPECT_EQ(qm::shell::find_embedded_file({}, "/index.html"), nullptr);
  EXPECT_NE(qm::shell::find_embedded_file(files, "/assets/app.js"), nullptr);
}

TEST(EmbeddedUiDecode, RestoresTheOriginalBytes) {
  std::string large;
  // The remainder scatters the numbers: i = 13 gives 102947 and i = 14 gives 110866 - 104729 =
  // 6137. Both factors are prime, so no line repeats within this length.
  for (int i = 0; large.size() < 300 * 1024; ++i) large += "line " + std::to_string(i * 7919 % 104729) + "\n";
  // The length is given because the text starts and ends with a zero byte; without it the string
  // would be empty.
  const std::string binary("\0\x01\xff\x80 png\0", 9);
  for (const auto& original : {std::string(), std::string("<!doctype html>"), binary, large}) {
    const std::string compressed = brotli(original);
    EXPECT_EQ(qm::shell::decode_embedded_file({"/f", compressed}), original);
  }
}

TEST(EmbeddedUiDecode, RejectsDamagedTruncatedAndTrailingData) {
  const std::string compressed = brotli(std::string(5000, 'x') + "tail");
  // Half a stream, a whole stream with bytes after it, and bytes that were never a stream:
  // leftover input must be refused, not ignored.
  const std::vector<std::string> bad = {
      compressed.substr(0, compressed.size() / 2),
      compressed + "extra",
      std::string("\xff\xff\xff\xff not brotli at all"),
  };
  for (const auto& data : bad) {
    EXPECT_THROW(qm::shell::decode_embedded_file({"/assets/app.js", data}), std::runtime_error);
  }
}

TEST(EmbeddedUiMime, ServesEachFileOfTheBuildWithItsType) {
  // The last two cases fix what counts as an extension: a dot in a folder name does not, nor does
  // a dot that starts the file name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html"},
      {"/assets/index-7XfahEAv.js", "text/javascript"},
      {"/assets/style-Cpp837BG.css", "text/css"},
      {"/assets/inter-latin-400-normal-C38fXH4l.woff2", "font/woff2"},
      {"/assets/ibm-plex-mono-latin-500-normal-DRBRHyJt.woff", "font/woff"},
      {"/quill-logo-circle.png", "image/png"},
      {"/icon.svg", "image/svg+xml"},
      {"/README", "application/octet-stream"},
      {"/assets.js/file", "application/octet-stream"},
      {"/.png", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(qm::shell::mime_type_for(path), type) << path;
}

// A script far larger than its compressed form, so the decoder has to grow its output many times.
std::string large_script() {
  std::string script;
  for (int i = 0; script.size() < 900 * 1024; ++i)
    script += "const v" + std::to_string(i) + "=" + std::to_string(i * 31) + ";";
  return script;
}

TEST(DecodedUiFiles, GivesEveryFileItsOwnBytesWhetherDecodedAheadOrNot) {
  const std::string script = large_script();
  const std::string style = "body{margin:0}";
  const std::string page = "<!doctype html>";
  // Ten bytes, counted by hand, because the zero near the end would otherwise cut the string
  // short.
  const std::string logo("\x89PNG\r\n\x1a\n\0\x01", 10);
  const std::vector<std::string> compressed = {brotli(script), brotli(style), brotli(page), brotli(logo)};
  const std::vector<qm::shell::EmbeddedFile> files = {
      {"/assets/index-1a2b.js", compressed[0]},
      {"/assets/style-3c4d.css", compressed[1]},
      {"/index.html", compressed[2]},
      {"/logo.png", compressed[3]},
  };
  const qm::shell::DecodedUiFiles decoded(files);
  const std::vector<std::string> expected = {script, style, page, logo};
  // Position i ties a file to its original in expected, so the two lists must keep one order.
  // Asking twice shows that the first call does not use up or change the bytes.
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(*decoded.bytes_of(files[i]), expected[i]) << files[i].path;
    EXPECT_EQ(*decoded.bytes_of(files[i]), expected[i]) << files[i].path << ", asked again";
  }
}

TEST(DecodedUiFiles, AFileThatCannotBeDecodedIsAnErrorWhenAskedFor) {
  const std::string truncated = brotli(large_script()).substr(0, 1000);
  const std::vector<qm::shell::EmbeddedFile> files = {{"/assets/index-1a2b.js", truncated},
                                                      {"/index.html", "not brotli"}};
  // Building the store must not throw, although neither file can be decoded; the error belongs to
  // the bytes_of call for that file.
  const qm::shell::DecodedUiFiles decoded(files);
  for (const auto& file : files) EXPECT_THROW(decoded.bytes_of(file), std::runtime_error) << file.path;
}

}  // namespace
