#pragma once
#include "app/blocking_pool.hpp"
#include "app/command_table.hpp"
#include "app/serial_executor.hpp"
#include "common/long_job.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace qm {

// Matches requests against the table and runs them. "lane" commands run one at a time in arrival
// order within their lane, each lane on a command thread of its own, so the window keeps drawing
// while one blocks and a stalled server holds back only its own lane; "pool" commands run on the
// blocking pool, any number at once, never cancelled.
class CommandDispatcher final : public CommandSurface {
 public:
  CommandDispatcher(const CommandTable& table, CommandContext context);
  // Stops first, so that the pool's wait for its jobs ends.
  ~CommandDispatcher() override;
  bool dispatch(CommandRequest request) override;
  // Asks the long jobs still running to end; a command that has not started answers without
  // running from then on.
  void stop() override;

 private:
  CommandAnswer execute(const CommandDefinition& definition, const CommandRequest& request, std::uint64_t task);
  void run_long_job(LongJob job);

  const CommandTable& table_;
  CommandContext context_;
  std::atomic<std::uint64_t> task_counter_{0};
  // How to end each long job that still runs, by a number of its own.
  std::mutex long_jobs_mutex_;
  std::map<std::uint64_t, std::function<void()>> long_job_ends_;
  std::uint64_t last_long_job_ = 0;
  std::atomic<bool> stopping_{false};
  // Declared last so they are stopped first, while the table and context still exist.
  std::array<SerialExecutor, kCommandLaneCount> lanes_;
  BlockingPool pool_;
};

}  // namespace qm
