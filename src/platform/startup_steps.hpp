#pragma once
// The start-up's steps as lines on the standard error, each with the time of the monotonic clock,
// when G_MESSAGES_DEBUG names the "quillmarrow" domain (as it does debug messages), so that the
// start-up benchmark lines them up with what it sees of the window from outside. Otherwise a step
// costs a check.
namespace qm::platform {

// `step` names what has just been done ("display opened").
void note_startup_step(const char* step);

}  // namespace qm::platform
