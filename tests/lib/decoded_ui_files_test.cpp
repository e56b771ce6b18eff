/*
 * Checks that compressed UI files come back as exactly the bytes they were made from, and that
 * broken data raises an error when the file is asked for, not earlier. Each test builds one
 * decoder over a whole list of embedded files and then asks for them one by one.
 */
#include "lib/decoded_ui_files.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string brotli(const std::string& bytes) {
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  // size goes in as the room in out and comes back as the length written, so the resize below cuts
  // off the unused zero bytes.
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, bytes.size(),
                                    reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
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
  // The length is given because the bytes contain a zero: without it the string would end after 8
  // of the 10 bytes.
  const std::string logo("\x89PNG\r\n\x1a\n\0\x01", 10);
  const std::vector<std::string> compressed = {brotli(script), brotli(style), brotli(page), brotli(logo)};
  const std::vector<qm::EmbeddedFile> files = {
      {"/assets/index-1a2b.js", compressed[0]},
      {"/assets/style-3c4d.css", compressed[1]},
      {"/index.html", compressed[2]},
      {"/logo.png", compressed[3]},
  };
  const qm::DecodedUiFiles decoded(files);
  const std::vector<std::string> expected = {script, style, page, logo};
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(*decoded.bytes_of(files[i]), expected[i]) << files[i].path;
    // A second request has to give the same bytes as the first, however the first was served.
    EXPECT_EQ(*decoded.bytes_of(files[i]), expected[i]) << files[i].path << ", asked again";
  }
}

TEST(DecodedUiFiles, AFileThatCannotBeDecodedIsAnErrorWhenAskedFor) {
  // The first file starts as valid Brotli data but breaks off after 1000 bytes; the second is not
  // compressed at all.
  const std::string truncated = brotli(large_script()).substr(0, 1000);
  const std::vector<qm::EmbeddedFile> files = {{"/assets/index-1a2b.js", truncated}, {"/index.html", "not brotli"}};
  // Building the decoder must not throw, or one bad file would keep the others from being served.
  const qm::DecodedUiFiles decoded(files);
  for (const auto& file : files) EXPECT_THROW(decoded.bytes_of(file), std::runtime_error) << file.path;
}

}  // namespace
