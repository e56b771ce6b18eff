#!/bin/sh
# Removes Quillmarrow from the prefix it is installed in: the command, the menu entry, the icons,
# the AppStream record and every installed tree. The player's data (the app data folder,
# ~/.local/share/Quillmarrow unless LOCALAPPDATA or XDG_DATA_HOME say otherwise) stays.
set -eu

tree=$(cd "$(dirname "$0")" && pwd -P)
apps=$(dirname "$tree")
root=$(dirname "$(dirname "$apps")")
if [ "$(basename "$apps")" != quillmarrow ] || [ "$(basename "$(dirname "$apps")")" != lib ]; then
  printf 'uninstall: %s is not an installed Quillmarrow\n' "$tree" >&2
  exit 1
fi

# The command only when it is the link an install made.
case $(readlink "$root/bin/quillmarrow" 2>/dev/null || true) in
  ../lib/quillmarrow/*) rm -f "$root/bin/quillmarrow" ;;
esac
rm -f "$root/share/applications/com.tallowbrink.quillmarrow.desktop" \
  "$root/share/metainfo/com.tallowbrink.quillmarrow.metainfo.xml"
rm -f "$root"/share/icons/hicolor/*/apps/quillmarrow.png
rm -rf "$apps"
printf 'Quillmarrow is removed from %s; its data folder stays.\n' "$root"
