#pragma once
// Decoding the toolkit document: the web service's answer and `toolkit-cache.json` follow one
// contract (the snapshot's declaration); they differ only in how the input is checked.
#include "base/result.hpp"
#include "model/toolkit_snapshot.hpp"

#include <string_view>

namespace qm {

// The answer body as bytes: every string it decodes must be valid UTF-8.
Result<ToolkitSnapshot> decode_toolkit_snapshot(std::string_view body);

// The cache file's text: the whole text must be valid UTF-8 before decoding starts
// ("stream did not contain valid UTF-8").
Result<ToolkitSnapshot> decode_toolkit_snapshot_text(std::string_view text);

}  // namespace qm
