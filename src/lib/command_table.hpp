#pragma once
// The command surface as data: every application command is one entry with its name, where it
// runs, how it reads its arguments and what it does. Each area registers its entries in
// lib/commands/<area>_commands.cpp (see lib/commands/command_registry.hpp).
//
// A body first reads its arguments, in the command's declared order, through CommandArgs (the
// first unreadable one ends the call with its "invalid args" text), then does its work. It runs
// once: on the command thread for CommandMode::main, on the blocking pool for CommandMode::pool.
#include "lib/command_args.hpp"
#include "lib/command_context.hpp"
#include "lib/command_surface.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qm {

enum class CommandMode { main, pool };

using CommandBody = std::function<CommandAnswer(const CommandArgs&, CommandContext&)>;
// For commands that report every failure inside their result record: the record answered when
// the body faults, built from the fault text.
using FaultAnswer = std::function<CommandAnswer(const std::string& fault)>;

struct CommandDefinition {
  std::string_view name;
  CommandMode mode;
  CommandBody body;
  FaultAnswer answer_fault;  // empty: the fault text is the error answer
};

class CommandTable {
public:
  // Every name is registered once; a second registration of a name is a programming error.
  void add(std::string_view name, CommandMode mode, CommandBody body, FaultAnswer answer_fault = {});
  // Exact, case-sensitive lookup.
  const CommandDefinition* find(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }

private:
  std::map<std::string, CommandDefinition, std::less<>> entries_;
};

}  // namespace qm
