#pragma once
// Restoring the latest indexed install or removal from the backup set.
#include "model/operation_result.hpp"

namespace qm::install {

// Takes the "backup.json" whose path sorts last (lower-cased) below the backup set and copies
// its records back over their original paths, a folder replacing the folder there whole. The
// backup set is left as it was, so the same operation can be restored again.
OperationResult rollback_latest_body();

}  // namespace qm::install
