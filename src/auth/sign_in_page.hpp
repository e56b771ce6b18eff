#pragma once
// The small page the browser shows when it comes back from Discord to the app's listener.
#include <string>

namespace qm::auth {

// The answer page filled for a sign-in that brought a code, or one that did not.
std::string sign_in_page(bool code_found);

}  // namespace qm::auth
