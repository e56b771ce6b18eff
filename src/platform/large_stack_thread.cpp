/*
 * Starts a pthread with a chosen stack size and joins it before returning, so the job and the work
 * it points to can stay on the caller's stack.
 */
#include "platform/large_stack_thread.hpp"

#include <pthread.h>

namespace qm::platform {

namespace {

struct ThreadWork {
  const char* name;
  const std::function<void()>* work;
};

void* run_work(void* data) {
  auto* job = static_cast<ThreadWork*>(data);
  // Linux refuses names over 15 characters; the work then runs under the inherited name.
  pthread_setname_np(pthread_self(), job->name);
  (*job->work)();
  return nullptr;
}

}  // namespace

bool run_on_thread_and_wait(const char* name, std::size_t stack_size, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  ThreadWork job{name, &work};
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                       pthread_create(&thread, &attributes, run_work, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace qm::platform
