#pragma once
// The two live coach streams of a guild, findings and activity, each a long-running job that
// keeps one connection open while its generation is current: it reconnects a second after every
// end or failure, waits longer while the service refuses the session (coach/reconnect_pause.hpp),
// and ends once the generation counter has moved on or, after a refusal, once the session it
// was started with is no longer the stored one.
#include "auth/credential_store.hpp"
#include "base/maybe_failure.hpp"
#include "coach/coach_event_stream.hpp"
#include "common/event_sink.hpp"
#include "common/long_job.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::coach {

enum class CoachStream { findings, activity };

// "/v1/coach/findings/stream?guildSlug={encoded slug}" and the activity one.
std::string coach_stream_path(CoachStream stream, std::string_view guild_slug);
// "coach://finding" and "coach://activity".
std::string_view coach_stream_channel(CoachStream stream);

// Runs until the generation changes or the session is gone; reports nothing.
void run_coach_stream_job(EventSink& events, auth::CredentialStore& credentials, const std::string& token,
                          CoachStream stream, const std::string& guild_slug, const StreamGenerations& generations,
                          std::uint64_t generation);

// Needs a stored session; raises the generation, so earlier streams end, and starts the findings
// and then the activity stream of the guild, each ended by raising the generation again. The error
// text when nobody is signed in.
MaybeFailure coach_start_event_streams(EventSink& events, auth::CredentialStore& credentials,
                                       StreamGenerations& generations, const std::string& guild_slug,
                                       const LongJobRunner& run_job);

}  // namespace qm::coach
