/*
 * Jobs pass from submit() to one worker thread through a queue guarded by the mutex. The
 * destructor raises stopping_ and joins, and run() returns only when the queue is empty, so queued
 * jobs still run.
 */
#include "app/serial_executor.hpp"

namespace qm {

SerialExecutor::SerialExecutor() : thread_([this] { run(); }) {}

SerialExecutor::~SerialExecutor() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SerialExecutor::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void SerialExecutor::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked during the job, so others, and the job itself, can submit meanwhile.
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace qm
