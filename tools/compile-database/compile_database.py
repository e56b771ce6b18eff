"""The build's compilation database (compile_commands.json) with one entry per source.

The build compiles several sources as one unit (a unity file of #include lines that CMake writes),
and the database names only the unit; each source it includes gets the unit's entry here, with the
source in place of the unit, so a tool runs a source with the flags the build compiles it with.
"""
import json
import pathlib
import re
import shlex

UNITY_INCLUDE = re.compile(r'^#include "(?P<source>[^"]+)"\s*$')


def unity_sources(unit):
  """The sources a unity file includes, in its order; None for any other file."""
  if "/Unity/unity_" not in unit:
    return None
  lines = pathlib.Path(unit).read_text(encoding="utf-8").splitlines()
  return [match.group("source") for match in map(UNITY_INCLUDE.match, lines) if match]


def output_of(arguments):
  """The object file the command writes, or ""."""
  return arguments[arguments.index("-o") + 1] if "-o" in arguments else ""


def source_entries(build_dir):
  """The database's entries, each unity unit's replaced by one per source it includes; every
  entry has its command as "arguments"."""
  entries = []
  for entry in json.loads((pathlib.Path(build_dir) / "compile_commands.json").read_text(encoding="utf-8")):
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    sources = unity_sources(entry["file"])
    if sources is None:
      entries.append({"directory": entry["directory"], "file": entry["file"], "arguments": arguments})
      continue
    for source in sources:
      entries.append({"directory": entry["directory"], "file": source,
                      "arguments": [source if argument == entry["file"] else argument for argument in arguments]})
  return entries
