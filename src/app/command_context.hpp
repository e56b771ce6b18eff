#pragma once
#include "app/app_services.hpp"
#include "app/run_state.hpp"
#include "common/long_job.hpp"
#include "model/app_state.hpp"

namespace qm {

// What a command body may use besides its arguments: the shared state and the desktop services.
struct CommandContext {
  AppState& state;
  RunState& run;
  AppServices& services;
  // Hands a job that outlives its command (a coach event stream) to the blocking pool.
  LongJobRunner run_long_job = {};
};

}  // namespace qm
