#pragma once
#include "lib/app_services.hpp"
#include "model/app_state.hpp"

namespace qm {

// What a command body may use besides its arguments: the shared state and the desktop services.
struct CommandContext {
  AppState& state;
  AppServices& services;
};

}  // namespace qm
