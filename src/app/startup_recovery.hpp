#pragma once
#include "common/data_folder_lock.hpp"

namespace qm {

// Brings the game folder and the app's own state back to a whole state after a process that
// stopped part-way (killed, crashed, power lost): an operation found under way is finished or
// undone, and what earlier processes left in the app's work folders is swept. Runs once, before
// the first command, and only with the data folder's lock held: without it, what looks abandoned
// may be another running process's work.
void recover_before_first_command(const DataFolderLock& held);

}  // namespace qm
