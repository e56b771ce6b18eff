/*
 * Takes a request from the shell to its answer: dispatch finds the command and queues a job on its
 * lane or on the pool, and that job passes what execute returns to the responder. execute turns an
 * exception into an answer, so the page still hears of it. Long jobs outlive their command and are
 * kept by number, so that stop can end them.
 */
#include "app/command_dispatcher.hpp"

#include "app/fault_text.hpp"
#include "common/stop_signal.hpp"

#include <exception>
#include <memory>

namespace qm {

CommandDispatcher::CommandDispatcher(const CommandTable& table, CommandContext context)
    : table_(table), context_(std::move(context)) {
  // Replaces whatever runner came with the context, so the long jobs a command starts are known to
  // this dispatcher and stop can end them.
  context_.run_long_job = [this](LongJob job) { run_long_job(std::move(job)); };
}

CommandDispatcher::~CommandDispatcher() { stop(); }

void CommandDispatcher::stop() {
  const std::lock_guard lock(long_jobs_mutex_);
  // Set under the lock: a long job starting now either sees the flag or is already in the map for
  // the loop below.
  stopping_ = true;
  // The destructor calls stop again, so an end may be called twice and has to allow it.
  for (const auto& [job, end] : long_job_ends_) end();
}

void CommandDispatcher::run_long_job(LongJob job) {
  std::uint64_t number = 0;
  {
    const std::lock_guard lock(long_jobs_mutex_);
    // One started while the app stops is asked to end at once.
    if (stopping_) job.end();
    number = ++last_long_job_;
    long_job_ends_.emplace(number, std::move(job.end));
  }
  pool_.submit([this, number, run = std::move(job.run)] {
    run();
    const std::lock_guard lock(long_jobs_mutex_);
    long_job_ends_.erase(number);
  });
}

bool CommandDispatcher::dispatch(CommandRequest request) {
  const CommandDefinition* definition = table_.find(request.name);
  if (!definition) return false;
  const std::uint64_t task = ++task_counter_;
  auto shared = std::make_shared<CommandRequest>(std::move(request));
  auto run = [this, definition, shared, task] { shared->respond(execute(*definition, *shared, task)); };
  if (definition->place.mode == CommandMode::lane)
    lanes_[static_cast<std::size_t>(definition->place.lane)].submit(std::move(run));
  else pool_.submit(std::move(run));
  return true;
}

CommandAnswer CommandDispatcher::execute(const CommandDefinition& definition, const CommandRequest& request,
                                         std::uint64_t task) {
  std::string fault;
  if (stopping_) {
    // Nobody waits for its answer any more, and what it would change is better left as it is.
    const std::string closing(kClosingText);
    return definition.answer_fault ? definition.answer_fault(closing) : CommandAnswer{false, closing};
  }
  try {
    const CommandArgs arguments(definition.name, request.arguments_json);
    return definition.body(arguments, context_);
  } catch (const ArgumentError& error) {
    // Wrong arguments answer as a plain error even when the command has an answer_fault.
    return {false, error.what()};
  } catch (const std::exception& error) {
    fault = task_fault_text(task, error.what());
  } catch (...) {
    fault = task_fault_text(task, std::nullopt);
  }
  if (definition.answer_fault) return definition.answer_fault(fault);
  return {false, fault};
}

}  // namespace qm
