/*
 * Keeps a guild's two live streams connected, one job each, with a shared atomic counter as the
 * only stop signal. Starting raises the counter and hands both jobs the new value; a job loops
 * through connecting, reading until the connection ends, and pausing, for as long as the counter
 * still equals that value.
 */
#include "coach/coach_stream_jobs.hpp"

#include "auth/session_token.hpp"
#include "coach/coach_request.hpp"
#include "coach/reconnect_pause.hpp"
#include "common/http/url.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace qm::coach {
namespace {

// Sleeps in steps of at most a second, so a stop during a long pause is seen within a second.
void pause_while_current(std::chrono::seconds pause, const StreamGenerations& generations, std::uint64_t generation) {
  // The counter is checked before each step, so a pause of 3 seconds is three sleeps with a check
  // before each, and a pause of zero returns at once.
  for (auto left = pause; left > std::chrono::seconds{0} && generations.load() == generation;
       left -= std::chrono::seconds{1}) {
    std::this_thread::sleep_for(std::min(left, std::chrono::seconds{1}));
  }
}

}  // namespace

std::string coach_stream_path(CoachStream stream, std::string_view guild_slug) {
  const std::string_view base =
      stream == CoachStream::findings ? "/v1/coach/findings/stream" : "/v1/coach/activity/stream";
  return std::string(base) + "?guildSlug=" + percent_encode_all(guild_slug);
}

std::string_view coach_stream_channel(CoachStream stream) {
  return stream == CoachStream::findings ? "coach://finding" : "coach://activity";
}

void run_coach_stream_job(EventSink& events, auth::CredentialStore& credentials, const std::string& token,
                          CoachStream stream, const std::string& guild_slug, const StreamGenerations& generations,
                          std::uint64_t generation) {
  const std::string path = coach_stream_path(stream, guild_slug);
  // Declared outside the loop so that earlier refusals can still lengthen the wait before a later
  // reconnect.
  ReconnectPause pause;
  while (generations.load() == generation) {
    const CoachStreamEnd end =
        read_coach_event_stream(events, token, path, coach_stream_channel(stream), generations, generation);
    // Signed out, or signed in anew: this token will not be accepted again.
    if (is_refusal(end.status) && auth::read_session(credentials) != token) return;
    // The status is 0 when no answer came, so failures to connect pass through the same pause.
    pause_while_current(pause.after(end.status), generations, generation);
  }
}

MaybeFailure coach_start_event_streams(EventSink& events, auth::CredentialStore& credentials,
                                       StreamGenerations& generations, const std::string& guild_slug,
                                       const LongJobRunner& run_job) {
  // Read before the counter is raised, so a call with nobody signed in leaves the running streams
  // alone.
  const std::optional<std::string> token = auth::read_session(credentials);
  if (!token) return Failure{std::string(kNotSignedIn)};
  // fetch_add returns the old value: with the counter at 4 it stores 5 and returns 4, and the
  // added 1 gives these jobs 5. Loading the counter separately could pick up a raise made by
  // another thread in between.
  const std::uint64_t generation = generations.fetch_add(1) + 1;
  for (const CoachStream stream : {CoachStream::findings, CoachStream::activity}) {
    // The sink, the store and the counter are captured by reference and must outlive both jobs;
    // token and slug are copied. Both jobs share one generation, so the stop callback of either
    // ends the pair.
    run_job({[&events, &credentials, &generations, token = *token, stream, guild_slug, generation] {
               run_coach_stream_job(events, credentials, token, stream, guild_slug, generations, generation);
             },
             [&generations] { generations.fetch_add(1); }});
  }
  return std::nullopt;
}

}  // namespace qm::coach
