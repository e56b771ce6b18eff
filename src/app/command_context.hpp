#pragma once
#include "app/app_services.hpp"
#include "model/app_state.hpp"

#include <functional>

namespace qm {

// What a command body may use besides its arguments: the shared state and the desktop services.
struct CommandContext {
  AppState& state;
  AppServices& services;
  // Hands a job that outlives its command (a coach event stream) to the blocking pool.
  std::function<void(std::function<void()>)> run_long_job = {};
};

}  // namespace qm
