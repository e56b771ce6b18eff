#include "coach/coach_stream_jobs.hpp"

#include "auth/session_token.hpp"
#include "coach/coach_event_stream.hpp"
#include "coach/coach_request.hpp"
#include "common/url.hpp"
#include "model/app_state.hpp"

#include <chrono>
#include <thread>

namespace qm::coach {
namespace {

// Bounds a failing stream to about one connection attempt a second.
constexpr std::chrono::seconds kReconnectPause{1};

}  // namespace

std::string coach_stream_path(CoachStream stream, std::string_view guild_slug) {
  const std::string_view base = stream == CoachStream::findings ? "/v1/coach/findings/stream" : "/v1/coach/activity/stream";
  return std::string(base) + "?guildSlug=" + percent_encode_all(guild_slug);
}

std::string_view coach_stream_channel(CoachStream stream) {
  return stream == CoachStream::findings ? "coach://finding" : "coach://activity";
}

void run_coach_stream_job(EventSink& events, const std::string& token, CoachStream stream,
                          const std::string& guild_slug, std::uint64_t generation) {
  const std::string path = coach_stream_path(stream, guild_slug);
  while (coach_stream_generation.load() == generation) {
    (void)read_coach_event_stream(events, token, path, coach_stream_channel(stream), generation);
    if (coach_stream_generation.load() == generation) std::this_thread::sleep_for(kReconnectPause);
  }
}

std::optional<std::string> coach_start_event_streams_body(EventSink& events, CredentialStore& credentials,
                                                          const std::string& guild_slug,
                                                          const LongJobRunner& run_job) {
  const std::optional<std::string> token = read_session(credentials);
  if (!token) return std::string(kNotSignedIn);
  const std::uint64_t generation = coach_stream_generation.fetch_add(1) + 1;
  for (const CoachStream stream : {CoachStream::findings, CoachStream::activity}) {
    run_job([&events, token = *token, stream, guild_slug, generation] {
      run_coach_stream_job(events, token, stream, guild_slug, generation);
    });
  }
  return std::nullopt;
}

}  // namespace qm::coach
