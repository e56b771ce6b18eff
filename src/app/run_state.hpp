#pragma once
// What this run's commands share besides the session: the flags that one command raises while
// another command's job watches them. Each belongs to its feature, which says what it means; the
// app keeps them for as long as commands run.
#include "auth/sign_in.hpp"
#include "coach/coach_event_stream.hpp"

namespace qm {

struct RunState {
  auth::SignInCancelFlag sign_in_cancel{false};
  coach::StreamGenerations coach_streams{0};
};

}  // namespace qm
