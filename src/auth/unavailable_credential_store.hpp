#pragma once
// The credential store of a desktop without a keyring: nothing is stored, so every session
// operation answers the signed-out viewer and a sign-in fails when it would store its token.
#include "auth/credential_store.hpp"

namespace qm {

CredentialStore& unavailable_credential_store();

}  // namespace qm
