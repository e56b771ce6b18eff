#pragma once
#include <filesystem>

namespace qm {

// The folder of every file the app keeps: "Quillmarrow" inside LOCALAPPDATA when that is set,
// else inside $XDG_DATA_HOME (when absolute), else inside ~/.local/share, else inside the
// temporary folder. It creates nothing and never fails: each writer creates the folder (with its
// parents) right before it writes, as `write_file_atomically` does.
std::filesystem::path app_data_dir();

}  // namespace qm
