#pragma once
// Values no other program or page can guess: the secret of a sign-in's return address, the key a
// window's page signs its calls with.
#include <string>

namespace qm {

// 32 bytes from the system's cryptographic generator, as 64 lower-case hexadecimal digits.
std::string unguessable_token();

}  // namespace qm
