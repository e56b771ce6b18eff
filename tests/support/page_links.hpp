#pragma once
// What a test that plays the browser reads off a web page: where one of its links goes.
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// The href of the first link (<a …>) whose opening tag holds `marker`, with "&amp;" read back as
// "&"; none when no link holds it.
std::optional<std::string> link_target(std::string_view html, std::string_view marker);

}  // namespace test_support
