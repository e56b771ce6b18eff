#include "app/command_args.hpp"

#include <algorithm>

namespace qm {

CommandArgs::CommandArgs(std::string_view command, std::span<const ArgumentKey> declared,
                         const std::optional<std::string>& arguments_json)
    : command_(command), declared_(declared), bytes_payload_(!arguments_json) {
  if (!arguments_json) return;
  Result<json::Value> parsed = json::parse_value(*arguments_json);
  if (parsed) object_ = std::move(parsed).value();
  else unreadable_ = parsed.error();
}

void CommandArgs::check_declared(std::string_view key, bool required) const {
  const auto found =
      std::find_if(declared_.begin(), declared_.end(), [&](const ArgumentKey& each) { return each.key == key; });
  const std::string where = "command `" + std::string(command_) + "` reads the argument `" + std::string(key) + "`";
  if (found == declared_.end()) throw std::logic_error(where + ", which its table entry does not declare");
  if (found->required != required)
    throw std::logic_error(where + " as " + (required ? "required" : "optional") + ", which its table entry declares " +
                           (found->required ? "required" : "optional"));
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
