#pragma once
// The system's error text in the one form the app shows: "No such file or directory (os error 2)".
#include <string>
#include <system_error>

namespace qm {

std::string os_error_text(int error_number);
std::string os_error_text(const std::error_code& error);

}  // namespace qm
