#pragma once
// A job that outlives the command that started it (a coach event stream), with the way to make it
// end: the app asks every one still running to end before it waits for them as it stops.
#include <functional>

namespace qm {

struct LongJob {
  std::function<void()> run;
  // Asks the running job to end soon; callable from any thread, and more than once.
  std::function<void()> end;
};

// Hands a long job to a thread that may block for as long as the job runs.
using LongJobRunner = std::function<void(LongJob)>;

}  // namespace qm
