/*
 * Parses a call's argument text once, in the constructor, and holds any failure back until a key
 * is read, so the error can name that key and a record without keys never fails.
 */
#include "app/command_args.hpp"

namespace qm {

// Only a view of the command name is kept, so the name must outlive this object.
CommandArgs::CommandArgs(std::string_view command, const std::optional<std::string>& arguments_json)
    : command_(command), bytes_payload_(!arguments_json) {
  if (!arguments_json) return;
  Result<json::Value> parsed = json::parse_value(*arguments_json);
  if (parsed) object_ = std::move(parsed).value();
  else unreadable_ = parsed.error();
}

const json::Value* CommandArgs::member(std::string_view key) const {
  if (bytes_payload_)
    fail(key, "command " + std::string(command_) + " expected a value for key " + std::string(key) +
                  " but the IPC call used a bytes payload");
  if (!unreadable_.empty()) fail(key, unreadable_);
  return object_.find(key);
}

void CommandArgs::fail(std::string_view key, const std::string& reason) const {
  throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + std::string(command_) + "`: " + reason);
}

}  // namespace qm
