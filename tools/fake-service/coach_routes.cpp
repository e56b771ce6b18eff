/*
 * Answers the coach endpoints and feeds two live event streams. Each handler first calls take,
 * which records the call and may answer it with a set answer, a missing-session error or a sample
 * list; the handler goes on only when take returns true. Events take another way: push adds bytes
 * to queues in the Hub, and the content provider of each open stream empties its own queue. mutex_
 * guards the settings, the recorded calls and the sample, while the Hub has its own mutex for the
 * streams; the two are not held together.
 */
#include "fake-service/coach_routes.hpp"

#include "fake-service/auth_routes.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <thread>

namespace fake_service {

namespace {

void answer_json(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  // An empty body sets no content and no content type, as the 204 answers need.
  if (!body.empty()) response.set_content(body, "application/json");
}

// The query goes before the JSON body. A malformed body or a slug that is not a string gives an
// empty string instead of an exception.
std::string guild_of(const httplib::Request& request) {
  if (request.has_param("guildSlug")) return request.get_param_value("guildSlug");
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_object() && body.contains("guildSlug") && body["guildSlug"].is_string())
    return body["guildSlug"].get<std::string>();
  return {};
}

// The index into Hub::channels, which has two entries.
std::size_t index_of(CoachRoutes::Stream stream) { return stream == CoachRoutes::Stream::findings ? 0 : 1; }

}  // namespace

// The JSON is dumped without line breaks, and one inside a title is escaped, so the text fits the
// single "data:" line that push_event writes.
std::string panel_finding(const std::string& guild, const std::string& id, const std::string& title,
                          std::int64_t created_at_ms) {
  // The spec below refers to this section by key: its root "s" must match the key under elements.
  const nlohmann::json section = {{"type", "Section"}, {"props", {{"title", "Intermission two"}}}};
  return nlohmann::json{{"id", id},
                        {"guildSlug", guild},
                        {"severity", "warning"},
                        {"title", title},
                        {"body", "The second wave lands before the lust."},
                        {"citations", nlohmann::json::array()},
                        {"createdAt", created_at_ms},
                        {"panel",
                         {{"v", 2},
                          {"kind", "coach-ui"},
                          {"severity", "warning"},
                          {"title", title},
                          {"suggest", "Hold the second lust for the adds."},
                          {"data", {{"spec", {{"root", "s"}, {"elements", {{"s", section}}}}}}}}}}
      .dump();
}

// Each open body has its own queue: pushed bytes go to every open body of the stream, or wait
// for the next one when none is open. Shared with the answers in flight, so that an answer
// outliving the routes still finds it.
struct CoachRoutes::Hub {
  struct Body {
    std::string queued;
  };
  struct Channel {
    // Filled only while no body is open, and handed whole to the next one that opens.
    std::string waiting;
    std::vector<std::shared_ptr<Body>> open;
    // Counts openings since construction and does not fall when a body closes.
    std::size_t connections = 0;
    // A count, not a flag, because each body compares it with the value it saw on opening: one
    // opened at 0 ends when this becomes 1, while one opened after that starts from 1 and stays
    // open.
    std::uint64_t ended = 0;  // raised to end the open bodies
  };
  std::mutex mutex;
  std::condition_variable changed;
  Channel channels[2];
  bool closing = false;
};

CoachRoutes::CoachRoutes(FakeService& service) : hub_(std::make_shared<Hub>()) {
  httplib::Server& server = service.server();

  server.Post("/v1/coach/sessions", [this](const httplib::Request& request, httplib::Response& response) {
    if (!take(request, response)) return;
    answer_json(response, 200, nlohmann::json{{"guildSlug", guild_of(request)}, {"startedAt", now_ms()}}.dump());
  });
  server.Delete("/v1/coach/sessions/(.+)", [this](const httplib::Request& request, httplib::Response& response) {
    if (take(request, response)) answer_json(response, 204, "");
  });
  server.Post("/v1/coach/ask", [this](const httplib::Request& request, httplib::Response& response) {
    if (!take(request, response)) return;
    std::optional<SampleCoach::Answer> answered;
    std::string ask_id;
    {
      std::lock_guard lock(mutex_);
      // Counts with or without sample data, so the ids run "ask-1", "ask-2" and so on.
      ask_id = "ask-" + std::to_string(++asks_);
      if (sample_) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        // The object test comes first because value throws on other JSON types; a missing text
        // becomes null and so an empty question.
        const std::string question = body.is_object() && body.value("text", nlohmann::json()).is_string()
                                         ? body["text"].get<std::string>()
                                         : std::string();
        answered = sample_->answer(guild_of(request), ask_id, question);
      }
    }
    answer_json(response, 200, nlohmann::json{{"ok", true}, {"accepted", true}, {"askId", ask_id}}.dump());
    if (answered) {
      // Pushed after mutex_ is released. The HTTP answer is written only when this handler
      // returns, so an open stream may deliver these events before the client knows the askId.
      for (const std::string& entry : answered->activity) push_event(Stream::activity, entry);
      push_event(Stream::findings, answered->finding);
    }
  });
  server.Post("/v1/coach/clear", [this](const httplib::Request& request, httplib::Response& response) {
    if (!take(request, response)) return;
    {
      std::lock_guard lock(mutex_);
      if (sample_) sample_->clear(guild_of(request));
    }
    answer_json(response, 204, "");
  });
  server.Get("/v1/coach/findings", [this](const httplib::Request& request, httplib::Response& response) {
    // The empty list is reached only when neither a set answer nor the sample has answered in
    // take.
    if (take(request, response)) answer_json(response, 200, R"({"findings":[]})");
  });
  server.Get("/v1/coach/activity", [this](const httplib::Request& request, httplib::Response& response) {
    if (take(request, response)) answer_json(response, 200, R"({"activity":[]})");
  });
  server.Get("/v1/coach/dossiers", [this](const httplib::Request& request, httplib::Response& response) {
    if (take(request, response)) answer_json(response, 200, R"({"observations":[]})");
  });
  server.Get("/v1/coach/guild/reports", [this](const httplib::Request& request, httplib::Response& response) {
    if (take(request, response))
      answer_json(response, 200,
                  nlohmann::json{{"guildSlug", guild_of(request)}, {"reports", nlohmann::json::array()}}.dump());
  });
  server.Get("/v1/coach/wcl/fights", [this](const httplib::Request& request, httplib::Response& response) {
    if (take(request, response))
      answer_json(
          response, 200,
          nlohmann::json{{"reportCode", request.get_param_value("reportCode")}, {"fights", nlohmann::json::array()}}
              .dump());
  });

  for (const Stream stream : {Stream::findings, Stream::activity}) {
    const std::string path = stream == Stream::findings ? "/v1/coach/findings/stream" : "/v1/coach/activity/stream";
    server.Get(path, [this, stream](const httplib::Request& request, httplib::Response& response) {
      if (!take(request, response)) return;
      std::chrono::milliseconds delay;
      {
        std::lock_guard lock(mutex_);
        delay = head_delay_;
      }
      // Sleeps on a copy of the delay with mutex_ released; holding it would stall the other
      // endpoints, which lock it in take.
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
      const std::size_t index = index_of(stream);
      // The two callbacks below hold the Hub and the body but not this, so a stream still being
      // written can outlast the routes.
      std::shared_ptr<Hub> hub = hub_;
      auto body = std::make_shared<Hub::Body>();
      std::uint64_t ended_at_open;
      {
        // Taking the waiting bytes, joining the open bodies and noting the end count happen under
        // one lock, so a push lands either in the waiting bytes taken here or in this body's
        // queue, and is neither lost nor doubled.
        std::lock_guard lock(hub->mutex);
        Hub::Channel& channel = hub->channels[index];
        ++channel.connections;
        body->queued = std::move(channel.waiting);
        channel.waiting.clear();
        channel.open.push_back(body);
        ended_at_open = channel.ended;
        hub->changed.notify_all();
      }
      response.set_header("Cache-Control", "no-cache");
      response.set_chunked_content_provider(
          "text/event-stream",
          [hub, index, body, ended_at_open](std::size_t, httplib::DataSink& sink) {
            std::unique_lock lock(hub->mutex);
            const Hub::Channel& channel = hub->channels[index];
            // The library calls this provider again and again until it reports the end or returns
            // false. The 50 ms limit lets an idle stream return regularly, so that the is_writable
            // test below notices a client that has gone.
            hub->changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
              return !body->queued.empty() || channel.ended != ended_at_open || hub->closing;
            });
            if (channel.ended != ended_at_open || hub->closing) {
              lock.unlock();
              sink.done();
              return true;
            }
            if (body->queued.empty()) return sink.is_writable();
            const std::string bytes = std::move(body->queued);
            body->queued.clear();
            // Released before writing, so that a slow client does not block pushes and the other
            // streams.
            lock.unlock();
            return sink.write(bytes.data(), bytes.size());
          },
          [hub, index, body](bool) {
            std::lock_guard lock(hub->mutex);
            // Runs when the answer is finished or broken off. Without it push would go on filling
            // a queue that no one reads, and would not keep bytes for the next connection.
            std::erase(hub->channels[index].open, body);
            hub->changed.notify_all();
          });
    });
  }
}

// Wakes the providers, which then finish, but does not wait for them; their shared Hub stays alive
// until the last has let go. The route handlers do use this, so no further request may reach them.
CoachRoutes::~CoachRoutes() {
  std::lock_guard lock(hub_->mutex);
  hub_->closing = true;
  hub_->changed.notify_all();
}

// The order decides who answers: a set answer outside 200 to 299, then the session check, then a
// set answer within that range, then the sample lists, then the handler. A set 503 therefore
// reaches a client without a cookie, while a set 200 does not.
bool CoachRoutes::take(const httplib::Request& request, httplib::Response& response) {
  std::lock_guard lock(mutex_);
  const std::string cookie = request.get_header_value("Cookie");
  // Recorded before any decision, so refused calls count as well.
  received_.emplace(request.path, CoachCall{request.method, request.target, cookie,
                                            request.get_header_value("User-Agent"), request.body});
  called_.notify_all();
  // A set answer for the path as sent (its encoded form) or as decoded; refusals come before
  // the session check, bodies after it.
  const Answer* set = nullptr;
  // The form as sent is tried first and wins if both are set. For "/a%20b?x=1" the two keys are
  // "/a%20b" and "/a b".
  for (const std::string& path : {request.target.substr(0, request.target.find('?')), request.path}) {
    if (const auto found = answers_.find(path); !set && found != answers_.end()) set = &found->second;
  }
  const bool refused = set && (set->status < 200 || set->status > 299);
  // Any token that is not empty passes; it is not compared with those AuthRoutes has issued.
  if (!refused && (cookie.rfind(SESSION_COOKIE, 0) != 0 || cookie.size() == SESSION_COOKIE.size())) {
    answer_json(response, 401, R"({"error":"not signed in"})");
    return false;
  }
  if (set) {
    answer_json(response, set->status, set->body);
    return false;
  }
  if (!sample_) return true;
  // No value means the sample has no list for this path, and the handler goes on with its normal
  // answer.
  const std::optional<std::string> sample =
      sample_->list(request.path, guild_of(request), request.get_param_value("reportCode"));
  if (sample) answer_json(response, 200, *sample);
  return !sample;
}

void CoachRoutes::set_answer(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  answers_.insert_or_assign(path, Answer{status, std::move(body)});
}

void CoachRoutes::delay_stream_heads(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  head_delay_ = delay;
}

// Adds the bytes as they are, so a test can send half an event; push_event adds the framing.
void CoachRoutes::push(Stream stream, std::string bytes) {
  std::lock_guard lock(hub_->mutex);
  Hub::Channel& channel = hub_->channels[index_of(stream)];
  if (channel.open.empty()) channel.waiting.append(bytes);
  for (const auto& body : channel.open) body->queued.append(bytes);
  hub_->changed.notify_all();
}

void CoachRoutes::end_streams(Stream stream) {
  std::lock_guard lock(hub_->mutex);
  ++hub_->channels[index_of(stream)].ended;
  hub_->changed.notify_all();
}

bool CoachRoutes::wait_for_connections(Stream stream, std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(hub_->mutex);
  // The wait releases the Hub's mutex, so streams can open meanwhile; a count already reached
  // returns at once.
  return hub_->changed.wait_for(lock, limit, [&] { return hub_->channels[index_of(stream)].connections >= count; });
}

std::vector<CoachCall> CoachRoutes::received(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<CoachCall> calls;
  // Equal keys of a multimap keep their order of insertion, so the calls come out in order of
  // arrival. The key is the decoded path.
  for (auto [it, end] = received_.equal_range(path); it != end; ++it) calls.push_back(it->second);
  return calls;
}

bool CoachRoutes::wait_for_calls(const std::string& path, std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // take records a call before it is answered, so true means the request has arrived, not that the
  // client has its answer.
  return called_.wait_for(lock, limit, [&] { return received_.count(path) >= count; });
}

void CoachRoutes::use_sample_data() {
  std::lock_guard lock(mutex_);
  // A second call starts a new sample and drops what the earlier one had kept.
  sample_.emplace();
}

}  // namespace fake_service
