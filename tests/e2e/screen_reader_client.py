#!/usr/bin/python3
"""Reads the app the way a screen reader does: through AT-SPI, from outside its process.

  screen_reader_client.py listen ENTRY LOG   writes what a screen reader would be told, one JSON
                                             object a line, until it is stopped
  screen_reader_client.py snapshot ENTRY OUT writes the application's name, the page's landmarks
                                             and its showing push buttons as one JSON object

ENTRY ("NAME=value") is an entry of the app's environment: only the process that holds it, and the
web process it starts, are listened to.
"""
import json
import os
import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# What a screen reader presents: focus moving, content added to the page (a live region's new
# message among it), text changed in place, and the announcements an application makes itself.
EVENTS = (
    "object:state-changed:focused",
    "object:children-changed:add",
    "object:text-changed:insert",
    "object:announcement",
)
OBJECT_REPLACEMENT = "\ufffc"


def holds_entry(pid, entry):
    try:
        with open(f"/proc/{pid}/environ", "rb") as environ:
            return entry.encode() in environ.read().split(b"\0")
    except OSError:
        return False


class AppFilter:
    """Whether an object belongs to the app: its application is the process holding the entry."""

    def __init__(self, entry):
        self.entry = entry
        self.known = {}

    def __call__(self, accessible):
        try:
            pid = accessible.get_application().get_process_id()
        except GLib.Error:
            return False
        if pid not in self.known:
            self.known[pid] = holds_entry(pid, self.entry)
        return self.known[pid]


def text_of(accessible, depth=0):
    """The text an object shows, its embedded children's texts in their places."""
    if accessible is None or depth > 8:
        return ""
    try:
        text = accessible.get_text_iface()
        if text is None:
            return accessible.get_name() or ""
        content = text.get_text(0, text.get_character_count())
        if OBJECT_REPLACEMENT not in content:
            return content
        parts = content.split(OBJECT_REPLACEMENT)
        children = [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]
        embedded = [child for child in children if child is not None]
        joined = parts[0]
        for index, part in enumerate(parts[1:]):
            joined += (text_of(embedded[index], depth + 1) if index < len(embedded) else "") + part
        return joined
    except GLib.Error:
        return ""


def describe(accessible):
    if accessible is None:
        return None
    try:
        attributes = accessible.get_attributes() or {}
        return {
            "role": accessible.get_role_name(),
            "name": accessible.get_name() or "",
            "live": attributes.get("container-live", attributes.get("live", "")),
        }
    except GLib.Error:
        return None


def listen(entry, log_path):
    belongs = AppFilter(entry)
    log = open(log_path, "a", encoding="utf-8", buffering=1)
    idle_pending = [False]

    def write(record):
        log.write(json.dumps(record, ensure_ascii=False) + "\n")

    def caught_up():
        # Runs once nothing else waits: every event that had arrived is written above this line.
        idle_pending[0] = False
        write({"type": "caught-up"})
        return False

    def on_event(event):
        if not idle_pending[0]:
            idle_pending[0] = True
            GLib.idle_add(caught_up, priority=GLib.PRIORITY_LOW)
        focus_lost = event.type.startswith("object:state-changed:focused") and event.detail1 != 1
        if focus_lost or not belongs(event.source):
            return
        record = {"type": event.type, "source": describe(event.source)}
        if event.type.startswith("object:children-changed"):
            # A screen reader reads out what a live region gains; the rest of the page changing is
            # not spoken.
            child = event.any_data if isinstance(event.any_data, Atspi.Accessible) else None
            added = describe(child)
            if not added or not added["live"]:
                return
            record["live"] = added["live"]
            record["text"] = text_of(child)
        elif isinstance(event.any_data, str):
            record["text"] = event.any_data
        write(record)

    listener = Atspi.EventListener.new(on_event)
    for kind in EVENTS:
        listener.register(kind)
    # The registry knows every listener now, and an app that starts from here on reads them as
    # its bridge starts.
    write({"type": "ready"})
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()


def walk(accessible, visit, depth=0):
    if accessible is None or depth > 60:
        return
    visit(accessible)
    for index in range(accessible.get_child_count()):
        walk(accessible.get_child_at_index(index), visit, depth + 1)


def snapshot(entry, out_path):
    belongs = AppFilter(entry)
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    app = next((candidate for candidate in apps if candidate is not None and belongs(candidate)), None)
    result = {"application": None, "landmarks": [], "buttons": []}
    if app is not None:
        result["application"] = app.get_name()

        def visit(accessible):
            role = accessible.get_role()
            if role == Atspi.Role.LANDMARK:
                attributes = accessible.get_attributes() or {}
                result["landmarks"].append(
                    {"name": accessible.get_name() or "", "kind": attributes.get("xml-roles", "")}
                )
            elif role == Atspi.Role.PUSH_BUTTON:
                if accessible.get_state_set().contains(Atspi.StateType.SHOWING):
                    result["buttons"].append(accessible.get_name() or "")

        walk(app, visit)
    with open(out_path + ".part", "w", encoding="utf-8") as out:
        json.dump(result, out, ensure_ascii=False)
    os.replace(out_path + ".part", out_path)


def main(argv):
    if len(argv) != 4 or argv[1] not in ("listen", "snapshot"):
        sys.stderr.write(__doc__)
        return 2
    (listen if argv[1] == "listen" else snapshot)(argv[2], argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
