#include "app/command_table.hpp"

#include <stdexcept>

namespace qm {

CommandSignature::CommandSignature(std::initializer_list<std::string_view> keys, CommandUse use) : use(use) {
  for (std::string_view key : keys) {
    const bool optional = key.ends_with('?');
    if (optional) key.remove_suffix(1);
    arguments.push_back({std::string(key), !optional});
  }
}

void CommandTable::add(std::string_view name, CommandMode mode, CommandSignature signature, CommandBody body,
                       FaultAnswer answer_fault) {
  auto [entry, added] = entries_.try_emplace(
      std::string(name), CommandDefinition{{}, mode, std::move(signature), std::move(body), std::move(answer_fault)});
  if (!added) throw std::logic_error("command registered twice: " + std::string(name));
  entry->second.name = entry->first;  // the table's own copy of the name outlives the caller's
}

void CommandTable::add(std::string_view name, CommandLane lane, CommandSignature signature, CommandBody body) {
  add(name, CommandMode::lane, std::move(signature), std::move(body));
  entries_.find(name)->second.lane = lane;
}

const CommandDefinition* CommandTable::find(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace qm
