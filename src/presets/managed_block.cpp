/*
 * Builds the opening and closing lines of a managed block from one format.
 */
#include "presets/managed_block.hpp"

#include "common/text/text_lists.hpp"

namespace qm::presets {
namespace {

std::string marker_line(std::string_view arrows, std::string_view label) {
  std::string line = "-- ";
  line += arrows;
  line += ' ';
  line += kManagedBlockMarker;
  line += ": ";
  // A line break left in the label would end the Lua comment early.
  line += flatten_line_breaks(label);
  return line;
}

}  // namespace

std::string managed_block_start(std::string_view label) { return marker_line(">>>", label); }

std::string managed_block_end(std::string_view label) { return marker_line("<<<", label); }

}  // namespace qm::presets
