#pragma once
// The command surface as data: every application command is one declaration of its name, where it
// runs, its argument record, its answer and its body. Each area declares its commands in
// app/commands/<area>_commands.cpp (see app/commands/command_registry.hpp):
//
//   table.add<InstallPackageArgs, install::InstallBatchResult>(
//       "install_package", CommandMode::pool,
//       [](const InstallPackageArgs& args, CommandContext& context) { return readiness::install_package(...); },
//       install::one_failure_batch);
//
// The argument record is a declared record (json/record.hpp) whose fields are the command's keys
// in the order they are read (app/command_args.hpp); the body gets it read, once: on its lane's
// command thread for a lane command, on the blocking pool for CommandMode::pool. It returns the
// answer, a Result of it, or, for a command that answers null, a MaybeFailure. The page's side is
// generated from the same declarations (tools/page-contract writes ui/src/native/commandTable.ts
// and the command types of records.ts).
#include "app/command_answers.hpp"
#include "app/command_args.hpp"
#include "app/command_context.hpp"
#include "app/command_surface.hpp"
#include "json/record.hpp"
#include "json/typescript_form.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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

// Where a command runs: on the blocking pool, on the local lane, or on a lane of its own.
struct CommandPlace {
  CommandPlace(CommandMode mode) : mode(mode) {}
  CommandPlace(CommandLane lane) : mode(CommandMode::lane), lane(lane) {}
  CommandMode mode;
  CommandLane lane = CommandLane::local;
};

// Who calls a command: the page, or only tooling (manifest editing, reports, backups, manual sync;
// tools and tests call these, the page never does).
enum class CommandUse { page, tooling };

// A command's name and who calls it: the page, unless it is named with tooling("...").
struct CommandName {
  CommandName(const char* name) : name(name) {}
  CommandName(std::string_view name, CommandUse use) : name(name), use(use) {}
  std::string_view name;
  CommandUse use = CommandUse::page;
};
inline CommandName tooling(std::string_view name) { return {name, CommandUse::tooling}; }

// The argument record of a command that reads no argument.
struct NoArguments {};
template <>
struct json::Layout<NoArguments> {
  static constexpr std::string_view name = "NoArguments";
  static constexpr auto fields = std::tuple{};
};

// The answer of a command that answers null when it works.
using NullAnswer = std::nullptr_t;

// A command's argument object and answer as the page's TypeScript writes them.
struct PageTypes {
  std::string arguments;
  std::string answer;
};

// Reads the arguments, runs the body and answers.
using CommandBody = std::function<CommandAnswer(const CommandArgs&, CommandContext&)>;
// For commands that report every failure inside their result record: the record answered when
// the body faults, built from the fault text.
using FaultAnswer = std::function<CommandAnswer(const std::string& fault)>;

struct CommandDefinition {
  std::string_view name;
  CommandUse use;
  CommandPlace place;
  std::vector<ArgumentKey> arguments;
  CommandBody body;
  FaultAnswer answer_fault;  // empty: the fault text is the error answer
  // For the page's contract: the TypeScript of the arguments and the answer, the records they hold
  // added to the form.
  PageTypes (*page_types)(json::TypescriptForm&);
};

class CommandTable {
 public:
  // Every name is declared once; a second declaration of a name is a programming error.
  template <json::Record Args, class Answer, class Body>
  void add(CommandName name, CommandPlace place, Body body, std::function<Answer(std::string)> answer_fault = nullptr) {
    FaultAnswer fault;
    if (answer_fault) {
      fault = [answer_fault = std::move(answer_fault)](const std::string& text) {
        return answer_value(answer_fault(text));
      };
    }
    insert(CommandDefinition{name.name, name.use, place, argument_keys<Args>(),
                             [body = std::move(body)](const CommandArgs& arguments, CommandContext& context) {
                               return answer_of<Answer>(body(arguments.read<Args>(), context));
                             },
                             std::move(fault),
                             [](json::TypescriptForm& form) {
                               return PageTypes{form.argument_type<Args>(), form.type_name<Answer>()};
                             }});
  }

  // Exact, case-sensitive lookup.
  const CommandDefinition* find(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }
  // Every entry, by name.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  void insert(CommandDefinition&& definition);

  std::map<std::string, CommandDefinition, std::less<>> entries_;
};

}  // namespace qm
