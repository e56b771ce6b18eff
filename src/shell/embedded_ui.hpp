#pragma once
// The user interface compiled into the executable: a table of paths and brotli-compressed bytes.
#include <span>
#include <string>
#include <string_view>

namespace qm::shell {

struct EmbeddedFile {
  std::string_view path;    // "/index.html", "/assets/index-1a2b3c.js", ...
  std::string_view brotli;  // the file's bytes, brotli-compressed
};

// The table generated from the UI build; defined by the generated source linked into the executable.
std::span<const EmbeddedFile> embedded_ui_files();

// The entry served for a request path: the path itself, else the path with ".html" appended,
// else the path followed by "/index.html", else "/index.html" (null only when that is missing too).
const EmbeddedFile* find_embedded_file(std::span<const EmbeddedFile> files, std::string_view request_path);

// The decompressed bytes of an entry.
std::string decode_embedded_file(const EmbeddedFile& file);

// The MIME type served for a path, from its extension.
std::string_view mime_type_for(std::string_view path);

}  // namespace qm::shell
