#pragma once
// Runs one command through the dispatcher, as the page's bridge does, and waits for its answer.
#include "lib/command_dispatcher.hpp"

#include <future>
#include <memory>
#include <string>

namespace test_support {

inline qm::CommandAnswer call_command(qm::CommandDispatcher& dispatcher, const std::string& name,
                                      const std::string& arguments) {
  auto answer = std::make_shared<std::promise<qm::CommandAnswer>>();
  auto future = answer->get_future();
  if (!dispatcher.dispatch({name, arguments, [answer](qm::CommandAnswer a) { answer->set_value(std::move(a)); }})) {
    return {false, "not handled"};
  }
  return future.get();
}

}  // namespace test_support
