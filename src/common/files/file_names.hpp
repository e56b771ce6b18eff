#pragma once
// Names for files the app creates from outside texts (download addresses, package ids, versions).
#include <string>
#include <string_view>

namespace qm {

// The last path segment of an address or a path ("/" and "\" both separate), without the query
// ("?...") and fragment ("#...") of an address, so "https://h/get?file=a.zip" gives "get".
// Trailing "/" and "." segments are passed over; "payload.bin" when nothing usable is left (a
// blank text, a last segment "..", a name that is not valid UTF-8).
std::string file_name_from_url(std::string_view text);

// One safe file or folder name: each of " * / : < > ? \ | and every control character (NUL
// included) becomes "_", everything else stays and the length does not change; only "." and ".."
// become "_", so a package or preset id can never name the folder itself or its parent.
std::string sanitize_file_name(std::string_view text);

// ASCII letters and digits, "+", "-", "." and "_" stay; every other character becomes one "_".
std::string sanitize_version_chars(std::string_view version);

}  // namespace qm
