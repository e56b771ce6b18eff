#!/bin/sh
# Makes the tree this script lies in the current Quillmarrow of its prefix and links it into the
# desktop: the command, the menu entry, the icons and the AppStream record. Trees of earlier
# installs go, unless a running Quillmarrow still uses them.
#   activate PREFIX [ROOT]
# PREFIX is where the app is installed, and what the menu entry runs. Files are written under ROOT
# (PREFIX inside a staging DESTDIR) when it is given, else under PREFIX.
set -eu

fail() {
  printf 'activate: %s\n' "$*" >&2
  exit 1
}

if [ $# -lt 1 ] || [ $# -gt 2 ]; then fail "usage: activate PREFIX [ROOT]"; fi
prefix=$1
root=${2:-$1}
case $prefix in
  /*) ;;
  *) fail "the prefix must be an absolute path, not '$prefix'" ;;
esac
# The menu entry's Exec line quotes the command; these would need escapes it cannot carry.
case $prefix in
  *[\"\`\$\\%]* | *'
'*) fail "the prefix '$prefix' holds a character a desktop entry cannot run" ;;
esac

case $0 in
  */*) here=${0%/*} ;;
  *) here=. ;;
esac
tree=$(cd "$here" && pwd -P)
apps=${tree%/*}
name=${tree##*/}
if ! [ -d "$root/lib/quillmarrow" ] || [ "$(cd "$root/lib/quillmarrow" && pwd -P)" != "$apps" ]; then
  fail "$tree is not a tree of $root/lib/quillmarrow"
fi

# A new link takes the old one's place by one rename: a reader sees either, never neither.
link_into_place() {
  staged="${2%/*}/.${2##*/}.new-$$"
  rm -f "$staged"
  ln -s "$1" "$staged"
  mv -T "$staged" "$2"
}

# Every launcher goes through "current": this rename switches them all at once.
link_into_place "$name" "$apps/current"

mkdir -p "$root/bin" "$root/share/applications" "$root/share/icons" "$root/share/metainfo"
link_into_place ../lib/quillmarrow/current/quillmarrow "$root/bin/quillmarrow"

command="$prefix/bin/quillmarrow"
command_in_sed=$(printf '%s\n' "$command" | sed 's/[|&]/\\&/g')
# The menu entry bears the application id, by which the desktop knows the app and its windows.
entry_name=com.tallowbrink.quillmarrow.desktop
entry="$root/share/applications/$entry_name"
sed -e "s|^Exec=.*|Exec=\"$command_in_sed\"|" -e "s|^TryExec=.*|TryExec=$command_in_sed|" \
  "$tree/share/applications/$entry_name" >"${entry%/*}/.$entry_name.new-$$"
mv -f "${entry%/*}/.$entry_name.new-$$" "$entry"
# Earlier versions named their entry after the command; left beside the new one, the menu would
# show the app twice. Only an entry that runs this prefix's command is one of ours.
old_entry="$root/share/applications/quillmarrow.desktop"
if [ -f "$old_entry" ] && grep -Fqx "TryExec=$command" "$old_entry"; then rm -f "$old_entry"; fi
# The icons and the AppStream record are only ever read, never run: copied over in place.
cp -R "$tree/share/icons/hicolor" "$root/share/icons/"
cp "$tree"/share/metainfo/*.metainfo.xml "$root/share/metainfo/"

# Whether a running program's executable lies in the tree.
in_use() {
  find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$1/*" -print -quit 2>/dev/null | grep -q .
}
for old in "$apps"/*; do
  if [ -d "$old" ] && [ ! -L "$old" ] && [ "$old" != "$tree" ] && ! in_use "$old"; then
    rm -rf "$old"
  fi
done
