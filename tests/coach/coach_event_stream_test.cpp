// The live coach streams against the fake service: the reader re-emits every event block, ends
// with the body or once the generation moves on, and the jobs reconnect while theirs is current.
#include "coach/coach_event_stream.hpp"

#include "coach/coach_stream_jobs.hpp"
#include "coach/reconnect_pause.hpp"
#include "coach_fixture.hpp"

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace qm::coach;
using coach_tests::CoachServiceTest;
using coach_tests::ENCODED_GUILD;
using coach_tests::GUILD;
using coach_tests::PageEvent;
using coach_tests::RecordingEvents;
using Stream = fake_service::CoachRoutes::Stream;

// Fixture for the stream tests. The reader runs on a worker thread while the test thread plays the
// service through routes, so events and generations are shared between the two; the first locks
// itself and the second is atomic. A test starts the reader, waits for its connection, pushes raw
// text or raises the generation, and then takes the end from the future.
class CoachEventStream : public CoachServiceTest {
 protected:
  // Reads the findings stream on a thread of its own, with the current generation.
  std::future<CoachStreamEnd> read_findings() {
    // Read on the calling thread, before the reader's thread exists. Read inside the task, it
    // could already hold the number a test has just raised, and the reader would take the change
    // for its own generation and not end.
    const std::uint64_t generation = generations.load();
    return std::async(std::launch::async, [this, generation] {
      return read_coach_event_stream(events, "tok", coach_stream_path(CoachStream::findings, GUILD), "coach://finding",
                                     generations, generation);
    });
  }

  RecordingEvents events;
  StreamGenerations generations{0};
};

TEST_F(CoachEventStream, EmitsEachBlockAndEndsWithTheBody) {
  auto reader = read_findings();
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  // The first block comes back with its keys sorted. The keep-alive comment and the block that is
  // not JSON emit nothing. The closing "da" is half a field name, which the next push completes,
  // so lines must be joined across reads.
  routes.push(Stream::findings, "data: {\"id\":\"f1\",\"b\":1,\"a\":2}\n\n: keep-alive\n\ndata: not json\n\nda");
  // Two data lines of one block are joined by a newline, giving "[1,\n2]", which is written back
  // as [1,2]. The blank line may also be a CRLF one. The last block has no blank line after it, so
  // the end of the body drops it.
  routes.push(Stream::findings, "ta: [1,\ndata: 2]\r\n\r\ndata: [\"dropped\"]\n");
  ASSERT_TRUE(events.wait_for(2));
  routes.end_streams(Stream::findings);
  const CoachStreamEnd end = reader.get();
  EXPECT_EQ(end.error, std::nullopt) << "a body that ends is a quiet end";
  EXPECT_EQ(end.status, 200);
  EXPECT_EQ(events.events(),
            (std::vector<PageEvent>{{"coach://finding", R"({"a":2,"b":1,"id":"f1"})"}, {"coach://finding", "[1,2]"}}));

  const auto call = routes.received("/v1/coach/findings/stream").at(0);
  EXPECT_EQ(call.target, "/v1/coach/findings/stream?guildSlug=" + ENCODED_GUILD);
  EXPECT_EQ(call.cookie, "qmw_session=tok");
}

TEST_F(CoachEventStream, AGenerationChangeEndsAQuietStream) {
  auto reader = read_findings();
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  // Nothing was pushed, so the reader has to notice the new generation without any bytes to wake
  // it.
  generations.fetch_add(1);
  EXPECT_EQ(reader.get().error, std::nullopt);
  EXPECT_TRUE(events.events().empty());
}

TEST_F(CoachEventStream, AStreamStillWaitingForItsHeadEndsOnAGenerationChange) {
  // Holds back the response head, so the generation is raised while the reader has no answer yet
  // to read from.
  routes.delay_stream_heads(std::chrono::milliseconds(300));
  auto reader = read_findings();
  generations.fetch_add(1);
  EXPECT_EQ(reader.get().error, std::nullopt);
}

TEST_F(CoachEventStream, EndsWithTheStatusOfARefusal) {
  routes.set_answer("/v1/coach/findings/stream", 401, " not signed in \n");
  const CoachStreamEnd end = read_findings().get();
  EXPECT_EQ(end.status, 401);
  EXPECT_EQ(end.error, "coach stream returned 401 Unauthorized: not signed in");
}

TEST_F(CoachEventStream, EndsAtALineThatIsNotUtf8) {
  auto reader = read_findings();
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  // The byte C3 opens a two-byte sequence, but 28 is no continuation byte. The block before it is
  // still emitted as 1, while the 3 behind it must not be, although it arrives in the same push.
  routes.push(Stream::findings, "data: 1\n\ndata: \"\xC3\x28\"\n\ndata: 3\n\n");
  const auto ended = reader.get().error;
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->starts_with("coach stream emitted invalid UTF-8: ")) << *ended;
  EXPECT_EQ(events.events(), (std::vector<PageEvent>{{"coach://finding", "1"}}));
}

// Runs each stream job on a thread the test joins, so it sees every job end.
class CoachStreamJobs : public CoachEventStream {
 protected:
  // Jobs use the members of this object, and destroying a joinable std::thread terminates the
  // program. Raising the generation first lets jobs that still run end, also when a failed ASSERT
  // left the test early; without it the join could wait for good.
  ~CoachStreamJobs() override {
    generations.fetch_add(1);
    join_all();
  }
  // Hands the code under test a launcher that gives each job its own thread. A job counts as ended
  // only after its run has returned. The result is the start's failure, or nullopt.
  qm::MaybeFailure start() {
    return coach_start_event_streams(events, store, generations, GUILD, [this](qm::LongJob job) {
      jobs.emplace_back([this, run = std::move(job.run)] {
        run();
        // The count changes under the mutex that the waiting predicate holds, so the wakeup for
        // the last job can't be missed.
        std::lock_guard lock(mutex_);
        ++ended_;
        ended_changed_.notify_all();
      });
    });
  }
  // The joinable check allows for threads a test has joined by itself, and for the second call
  // from the destructor.
  void join_all() {
    for (std::thread& job : jobs)
      if (job.joinable()) job.join();
  }
  // Until every started job has ended by itself; false when that takes longer than a generous limit.
  bool wait_until_all_ended() {
    std::unique_lock lock(mutex_);
    // Compares with the jobs started so far, so call it after start(); with no jobs it is true at
    // once, as 0 == 0.
    return ended_changed_.wait_for(lock, std::chrono::seconds(20), [this] { return ended_ == jobs.size(); });
  }
  std::vector<std::thread> jobs;

 private:
  std::mutex mutex_;
  std::condition_variable ended_changed_;
  std::size_t ended_ = 0;
};

TEST_F(CoachStreamJobs, WithoutASessionNothingStartsAndTheGenerationStays) {
  const std::uint64_t before = generations.load();
  EXPECT_EQ(start(), "Not signed in. Sign in with Discord to use Marshal 14.");
  // Since a new generation ends running streams, a start that fails must not raise it.
  EXPECT_EQ(generations.load(), before);
  EXPECT_TRUE(jobs.empty());
}

TEST_F(CoachStreamJobs, BothStreamsRelayTheirEventsAndReconnectUntilStopped) {
  sign_in("tok-2");
  ASSERT_EQ(start(), std::nullopt);
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  ASSERT_TRUE(routes.wait_for_connections(Stream::activity, 1));
  routes.push_event(Stream::activity, R"({"id":"a1","kind":"thinking"})");
  // Wait for this event before pushing the next: the two jobs emit from different threads, and the
  // comparison below expects a fixed order.
  ASSERT_TRUE(events.wait_for(1));
  routes.push_event(Stream::findings, R"({"id":"f1"})");
  ASSERT_TRUE(events.wait_for(2));
  EXPECT_EQ(events.events(), (std::vector<PageEvent>{{"coach://activity", R"({"id":"a1","kind":"thinking"})"},
                                                     {"coach://finding", R"({"id":"f1"})"}}));
  EXPECT_EQ(routes.received("/v1/coach/activity/stream").at(0).target,
            "/v1/coach/activity/stream?guildSlug=" + ENCODED_GUILD);

  routes.end_streams(Stream::findings);
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 2)) << "the job opens the stream again";
  routes.push_event(Stream::findings, R"({"id":"f2"})");
  ASSERT_TRUE(events.wait_for(3));

  generations.fetch_add(1);
  join_all();  // returns only once both jobs have ended
  // The first connection and the one reconnect; a third would mean the job tried again after its
  // generation had passed.
  EXPECT_EQ(routes.received("/v1/coach/findings/stream").size(), 2u);
}

TEST_F(CoachStreamJobs, StartingAgainEndsTheEarlierPair) {
  sign_in();
  ASSERT_EQ(start(), std::nullopt);
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  ASSERT_TRUE(routes.wait_for_connections(Stream::activity, 1));
  ASSERT_EQ(start(), std::nullopt);
  // The first two entries are the earlier pair. No test code raised the generation, so these joins
  // return only because the second start did.
  jobs[0].join();
  jobs[1].join();
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 2));
  routes.push_event(Stream::findings, "[2]");
  ASSERT_TRUE(events.wait_for(1)) << "the later pair still runs";
  EXPECT_EQ(events.events().at(0).payload, "[2]");
}

TEST_F(CoachStreamJobs, RefusedStreamsEndOnceTheSessionIsGone) {
  sign_in("tok-3");
  routes.set_answer("/v1/coach/findings/stream", 401, "");
  routes.set_answer("/v1/coach/activity/stream", 403, "");
  const std::uint64_t generation_before = generations.load();
  ASSERT_EQ(start(), std::nullopt);
  // While the session is stored, a refused stream keeps trying.
  ASSERT_TRUE(routes.wait_for_calls("/v1/coach/findings/stream", 2));
  store.remove({"Quillmarrow", "server-session"});
  EXPECT_TRUE(wait_until_all_ended()) << "neither job may go on knocking with a session that is gone";
  // The one step is the start's own, so no later change of generation can have ended the jobs.
  EXPECT_EQ(generations.load(), generation_before + 1) << "they ended by themselves";
}

TEST_F(CoachStreamJobs, AStreamOfASessionSignedInAnewEndsAtItsNextRefusal) {
  sign_in("old-token");
  routes.set_answer("/v1/coach/findings/stream", 401, "");
  routes.set_answer("/v1/coach/activity/stream", 401, "");
  ASSERT_EQ(start(), std::nullopt);
  // Replaces the stored token while the jobs belong to the old one. A session is stored
  // throughout, so its mere presence must not keep a refused job going.
  sign_in("new-token");
  EXPECT_TRUE(wait_until_all_ended());
}

TEST(ReconnectPause, DoublesWhileRefusedAndComesBackAfterAnAcceptedAnswer) {
  using std::chrono::seconds;
  // One object takes all the steps, so their order matters. Refusals (401, 403) wait 1, 2, 4, 8,
  // 16, 32 and then 60 seconds, the cap in place of 64. Status 0 waits one second without
  // resetting the row: after 4 comes 1, then 8. The 204 does reset it, so the next refusal waits 1
  // again.
  ReconnectPause pause;
  const struct {
    int status;
    seconds wait;
  } steps[] = {
      {200, seconds(1)},  {0, seconds(1)},    {500, seconds(1)}, {401, seconds(1)},  {401, seconds(2)},
      {403, seconds(4)},  {0, seconds(1)},    {401, seconds(8)}, {401, seconds(16)}, {401, seconds(32)},
      {401, seconds(60)}, {403, seconds(60)}, {204, seconds(1)}, {401, seconds(1)},  {401, seconds(2)},
  };
  for (std::size_t step = 0; step < std::size(steps); ++step) {
    EXPECT_EQ(pause.after(steps[step].status), steps[step].wait)
        << "step " << step << ", status " << steps[step].status;
  }
}

}  // namespace
