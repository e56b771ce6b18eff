/*
 * Looks from inside the worker at the name and stack it was given, and from the caller at results
 * that are complete only if the call waited for the work.
 */
#include "platform/large_stack_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <thread>

namespace {

using namespace qm::platform;

TEST(LargeStackThread, RunsTheWorkOnANamedThreadWithTheStackAndWaitsForIt) {
  std::thread::id worker;
  size_t stack_size = 0;
  // Linux limits a thread name to 15 characters and the closing zero.
  char name[16] = {};
  const bool started = run_on_thread_and_wait("qm-config", kConfigThreadStack, [&] {
    worker = std::this_thread::get_id();
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
    pthread_getname_np(pthread_self(), name, sizeof name);
  });
  ASSERT_TRUE(started);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_GE(stack_size, kConfigThreadStack);
  EXPECT_EQ(std::string(name), "qm-config");
}

TEST(LargeStackThread, AStackTheSystemCannotGiveIsReportedAndTheWorkNotRun) {
  bool ran = false;
  // One byte is below the smallest stack pthreads accept, so no thread can start, and the work
  // must not run on the caller instead.
  EXPECT_FALSE(run_on_thread_and_wait("qm-config", 1, [&] { ran = true; }));
  EXPECT_FALSE(ran);
}

}  // namespace
