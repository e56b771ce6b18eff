// Commands whose whole work is done by the table itself.
#include "lib/command_answers.hpp"
#include "lib/commands/command_registry.hpp"

namespace qm {

void register_dispatcher_commands(CommandTable& table) {
  table.add("auth_cancel_sign_in", CommandMode::main, [](const CommandArgs&, CommandContext&) {
    sign_in_cancel_flag.store(true);
    return answer_null();
  });
  table.add("coach_stop_event_streams", CommandMode::main, [](const CommandArgs&, CommandContext&) {
    coach_stream_generation.fetch_add(1);
    return answer_null();
  });
}

}  // namespace qm
