/*
 * Stores commands by name in an ordered map and hands out pointers to its entries. Map entries
 * don't move, so a found pointer stays valid when more commands are added.
 */
#include "lib/command_table.hpp"

#include <stdexcept>

namespace qm {

void CommandTable::add(std::string_view name, CommandMode mode, CommandBody body, FaultAnswer answer_fault) {
  auto [entry, added] =
      entries_.try_emplace(std::string(name), CommandDefinition{{}, mode, std::move(body), std::move(answer_fault)});
  // try_emplace leaves an existing entry as it is, so the first registration survives the throw.
  if (!added) throw std::logic_error("command registered twice: " + std::string(name));
  entry->second.name = entry->first;  // the table's own copy of the name outlives the caller's
}

void CommandTable::add(std::string_view name, CommandLane lane, CommandBody body) {
  add(name, CommandMode::main, std::move(body));
  entries_.find(name)->second.lane = lane;
}

const CommandDefinition* CommandTable::find(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace qm
