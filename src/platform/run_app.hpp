#pragma once

namespace qm::platform {

// Starts the app and runs the window loop until the last window closes. Returns the process's
// exit code: 0 then, 101 when the window system or the web view cannot run.
int run_app(int argc, char** argv);

}  // namespace qm::platform
