#pragma once
// The web service's coach endpoints under /v1/coach/: sessions, questions, clearing, the five
// lists and the two server-sent event streams. Lists answer empty pages until given a body;
// switches make any endpoint answer an error status, and the streams slow or broken. Tests push
// bytes or whole events into every open body of a stream and end them; pushed bytes wait for
// the next connection when none is open.
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_coach.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fake_service {

struct CoachCall {
  std::string method;
  std::string target;  // path and query exactly as sent
  std::string cookie;
  std::string user_agent;
  std::string body;
};

// A finding of the guild as the service streams it: a v2 coach panel with a title, a suggestion
// and one section, the card the page draws for most findings.
std::string panel_finding(const std::string& guild, const std::string& id, const std::string& title,
                          std::int64_t created_at_ms);

class CoachRoutes {
 public:
  enum class Stream { findings, activity };

  explicit CoachRoutes(FakeService& service);
  ~CoachRoutes();  // ends the open streams
  CoachRoutes(const CoachRoutes&) = delete;
  CoachRoutes& operator=(const CoachRoutes&) = delete;

  // What an endpoint answers in place of its normal behaviour; the path without query
  // ("/v1/coach/findings", "/v1/coach/sessions/{slug}", "/v1/coach/findings/stream").
  void set_answer(const std::string& path, int status, std::string body);
  // The sample coach's lists for any guild, and its answer to every question: activity and a
  // finding streamed live and kept in the lists (`SampleCoach`).
  void use_sample_data();
  // The streams' answer heads wait this long.
  void delay_stream_heads(std::chrono::milliseconds delay);

  void push(Stream stream, std::string bytes);
  void push_event(Stream stream, const std::string& json) { push(stream, "data: " + json + "\n\n"); }
  // The open bodies of that stream end.
  void end_streams(Stream stream);
  // Until the stream has been opened `count` times in all; false when that takes longer.
  bool wait_for_connections(Stream stream, std::size_t count,
                            std::chrono::milliseconds limit = std::chrono::seconds(10));

  std::vector<CoachCall> received(const std::string& path) const;
  // Until the path (without query) has been called `count` times in all; false when that takes longer.
  bool wait_for_calls(const std::string& path, std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

  struct Hub;

 private:
  struct Answer {
    int status;
    std::string body;
  };
  // Records the call; false when the answer is already given (a set answer, or no session).
  bool take(const httplib::Request& request, httplib::Response& response);

  mutable std::mutex mutex_;
  std::condition_variable called_;
  std::map<std::string, Answer> answers_;
  std::multimap<std::string, CoachCall> received_;
  std::optional<SampleCoach> sample_;
  int asks_ = 0;
  std::chrono::milliseconds head_delay_{0};
  std::shared_ptr<Hub> hub_;
};

}  // namespace fake_service
