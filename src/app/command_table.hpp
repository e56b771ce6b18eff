#pragma once
// The command surface as data: every application command is one entry with its name, where it
// runs, how it reads its arguments and what it does. Each area registers its entries in
// lib/commands/<area>_commands.cpp (see lib/commands/command_registry.hpp).
//
// A body first reads its arguments, in the command's declared order, through CommandArgs (the
// first unreadable one ends the call with its "invalid args" text), then does its work. It runs
// once: on its lane's command thread for CommandMode::lane, on the blocking pool for
// CommandMode::pool.
//
// Each entry also declares its argument keys and who calls it (CommandSignature); the page's side
// is checked against that (ui/src/native/commandTable.ts is generated from it).
#include "app/command_args.hpp"
#include "app/command_context.hpp"
#include "app/command_surface.hpp"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class CommandMode { lane, pool };

// Where a "lane" command waits its turn: the commands of one lane run one at a time in arrival
// order, lanes run beside each other. A lane stands for the state its commands work on, so a
// command that waits for a server holds back only the commands that touch what it touches, and
// the quick local ones (backups, folders, settings, exports) never wait for the network.
enum class CommandLane {
  local,          // the app's own files and the game folder, read or written on this machine
  manifest,       // the session's catalogue and its cache, loaded from a file or an address
  presets,        // the presets state and the SavedVariables, with the viewer asked afresh
  toolkit,        // the server data synced into the session
  session,        // the signed-in viewer and the stored session
  coach_session,  // starting and stopping the coach's session at the service
};
inline constexpr std::size_t kCommandLaneCount = 6;
static_assert(static_cast<std::size_t>(CommandLane::coach_session) + 1 == kCommandLaneCount);

// Who calls a command: the page, or only tooling (manifest editing, reports, backups, manual sync;
// tools and tests call these, the page never does).
enum class CommandUse { page, tooling };

// The keys of a command's argument object in the order its body reads them, an optional one
// written with "?" after it ({"kind", "retailPath", "excludedPackageIds?"}), and who calls it.
struct CommandSignature {
  CommandSignature(std::initializer_list<std::string_view> keys = {}, CommandUse use = CommandUse::page);
  std::vector<ArgumentKey> arguments;
  CommandUse use;
};
// A command only tooling calls.
inline CommandSignature tooling(std::initializer_list<std::string_view> keys = {}) {
  return CommandSignature(keys, CommandUse::tooling);
}

using CommandBody = std::function<CommandAnswer(const CommandArgs&, CommandContext&)>;
// For commands that report every failure inside their result record: the record answered when
// the body faults, built from the fault text.
using FaultAnswer = std::function<CommandAnswer(const std::string& fault)>;

struct CommandDefinition {
  std::string_view name;
  CommandMode mode;
  CommandSignature signature;
  CommandBody body;
  FaultAnswer answer_fault;               // empty: the fault text is the error answer
  CommandLane lane = CommandLane::local;  // for CommandMode::lane
};

class CommandTable {
 public:
  // Every name is registered once; a second registration of a name is a programming error.
  void add(std::string_view name, CommandMode mode, CommandSignature signature, CommandBody body,
           FaultAnswer answer_fault = {});
  // A "lane" command of a lane other than the local one.
  void add(std::string_view name, CommandLane lane, CommandSignature signature, CommandBody body);
  // Exact, case-sensitive lookup.
  const CommandDefinition* find(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }
  // Every entry, by name.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::map<std::string, CommandDefinition, std::less<>> entries_;
};

}  // namespace qm
