#pragma once
// The two text rules every source road shares: the payload's file name and the encoding of a
// text placed into an address path; and the name a single-file payload takes in the game folder.
#include "model/managed_package.hpp"

#include <string>
#include <string_view>

namespace qm::install {

// Trimmed, with each of " * / : < > ? \ | as "_"; "payload.bin" when nothing is left.
std::string payload_file_name(std::string_view text);

// Cut at every "/", each piece encoded byte by byte (letters, digits and * - . _ stay, every other
// byte becomes "%XX", the space "%20": a "+" in a path is a plus, not a space), joined with "/"
// again. With `drop_empty` empty pieces go, so no slash is left doubled or at either end.
std::string encode_url_path(std::string_view text, bool drop_empty);

// The download's file name trimmed when it is not blank, else the last segment of the source's
// address (`file_name_from_url`). Not sanitised: the outside-name guard judges it.
std::string single_file_payload_name(const ManagedPackage& package);

}  // namespace qm::install
