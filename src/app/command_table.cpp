#include "app/command_table.hpp"

#include <stdexcept>

namespace qm {

void CommandTable::insert(CommandDefinition&& definition) {
  const std::string name(definition.name);
  auto [entry, added] = entries_.try_emplace(name, std::move(definition));
  if (!added) throw std::logic_error("command registered twice: " + name);
  entry->second.name = entry->first;  // the table's own copy of the name outlives the caller's
}

const CommandDefinition* CommandTable::find(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace qm
