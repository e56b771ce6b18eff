/*
 * Checks the two ways of running jobs, the pool that gives blocked jobs threads of their own and
 * the executor that takes one job at a time, and then the wording of a job's fault. The jobs write
 * to local variables, which are read once the jobs are known to be done.
 */
#include "app/blocking_pool.hpp"
#include "app/fault_text.hpp"
#include "app/serial_executor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <vector>

namespace {

TEST(BlockingPool, RunsEveryJobAtOnceEvenWhenAllBlock) {
  // Twenty jobs that each wait for all the others: only a pool without a size limit finishes.
  constexpr int jobs = 20;
  std::latch all_started(jobs);
  std::atomic<int> finished{0};
  {
    // The inner block ends the pool's life before the count is read, so its destructor has to wait
    // for the jobs.
    qm::BlockingPool pool;
    for (int i = 0; i < jobs; ++i)
      pool.submit([&] {
        all_started.arrive_and_wait();
        ++finished;
      });
  }
  EXPECT_EQ(finished.load(), jobs);
}

TEST(BlockingPool, ReusesIdleThreadsAfterTheyFinish) {
  // Sets how long an idle thread stays, short enough for the 120 ms sleep below to outlast it.
  qm::BlockingPool pool(std::chrono::milliseconds(50));
  for (int round = 0; round < 3; ++round) {
    std::promise<void> done;
    pool.submit([&] { done.set_value(); });
    done.get_future().wait();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // idle threads end; a new one starts
  std::promise<int> answer;
  pool.submit([&] { answer.set_value(7); });
  EXPECT_EQ(answer.get_future().get(), 7);
}

TEST(SerialExecutor, RunsJobsOneAtATimeInSubmissionOrder) {
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  {
    // Destroying the executor must first run all fifty queued jobs, or the size check below fails.
    qm::SerialExecutor executor;
    for (int i = 0; i < 50; ++i)
      executor.submit([&, i] {
        if (++running > 1) overlapped = true;
        order.push_back(i);
        --running;
      });
  }
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
}

TEST(FaultText, QuotesTheMessageWithEscapes) {
  const struct {
    std::optional<std::string_view> message;
    const char* expected;
  } cases[] = {
      {"boom", R"(task 3 panicked with message "boom")"},
      {"say \"hi\"\\\n", R"(task 3 panicked with message "say \"hi\"\\\n")"},
      {std::string_view("\x01", 1), R"(task 3 panicked with message "\u{1}")"},
      {"naïve", "task 3 panicked with message \"naïve\""},
      {std::nullopt, "task 3 panicked"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::task_fault_text(3, c.message), c.expected);
}

}  // namespace
