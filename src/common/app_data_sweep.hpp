#pragma once
// What killed processes left in the app's own folders: the safe writer's temporary files of the
// state files, caches and staged updates, swept at start-up.
namespace qm {

// Removes the abandoned temporaries directly in the app data folder and in each staged update's
// folder below "Updates".
void sweep_app_data_temporaries();

}  // namespace qm
