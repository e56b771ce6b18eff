#!/bin/sh
# Quillmarrow @VERSION@ installer: a shell archive that carries the app's tree, and installs or
# replaces Quillmarrow in the prefix QUILLMARROW_PREFIX names (default ~/.local).
#   /S          silent: asks nothing
#   /NORESTART  does not start Quillmarrow once it is installed
# Started by the running app for its update (QUILLMARROW_UPDATE_OF_PID names that app), it waits
# for the app to end and starts Quillmarrow again afterwards, whichever version is then current:
# the user asked to install and restart.
# The new tree is unpacked and tried in a folder beside the installed ones, and takes over by one
# rename; a failure before that leaves the installed version as it was.
set -u
version='@VERSION@'
payload_line=@PAYLOAD_LINE@

silent=false
restart=true
for argument in "$@"; do
  case $argument in
    /S) silent=true ;;
    /NORESTART) restart=false ;;
    *)
      printf 'usage: %s [/S] [/NORESTART]\n' "$0" >&2
      exit 2
      ;;
  esac
done

handed_over_by=${QUILLMARROW_UPDATE_OF_PID:-}
case $handed_over_by in
  '' | *[!0-9]*) handed_over_by= ;;
esac

start_installed() {
  [ -x "$prefix/bin/quillmarrow" ] || return 0
  echo "Starting Quillmarrow"
  # Not holding the lock: the next update runs from this very copy.
  setsid "$prefix/bin/quillmarrow" </dev/null >/dev/null 2>&1 9>&- &
}

# The app that handed over waits for nothing: it is ending, so a failed update starts the version
# that stayed installed.
fail() {
  printf 'Quillmarrow installer: %s\n' "$*" >&2
  case ${prefix:-} in
    /*) if [ -n "$handed_over_by" ]; then
      wait_for_the_app_to_end
      start_installed
    fi ;;
  esac
  exit 1
}
unchanged() { fail "$* The installed Quillmarrow is unchanged."; }

prefix=${QUILLMARROW_PREFIX:-${HOME:-}/.local}

# Whether any thread of process $1 still runs. Its first thread shows as ended (Z) while the
# others are still closing its files, the data folder's lock among them; an ended process holds
# no lock, though it may wait for its parent to collect it.
still_runs() {
  for task in /proc/"$1"/task/*/stat; do
    read -r stat 2>/dev/null <"$task" || continue
    case ${stat##*") "} in
      Z* | X*) ;;
      *) return 0 ;;
    esac
  done
  return 1
}

# A copy of this prefix that still runs (the app that started this update) ends first, so the
# new one never runs beside it (it would find the data folder locked and end) and the old tree
# can go.
running() {
  if [ -n "$handed_over_by" ] && still_runs "$handed_over_by"; then return 0; fi
  find /proc/[0-9]*/task/[0-9]*/exe -maxdepth 0 -lname "${apps:-$prefix/lib/quillmarrow}/*" -print -quit 2>/dev/null |
    grep -q .
}
# A minute at most: the app ends only once the commands it still runs have finished, and a new app
# started before then finds the data folder locked and ends at once.
wait_for_the_app_to_end() {
  running || return 0
  echo "Waiting for the running Quillmarrow to close"
  waited=0
  while running && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
}

case $prefix in
  /*) ;;
  *) fail "the prefix must be an absolute path, not '$prefix'." ;;
esac

if ! $silent && [ -t 0 ]; then
  printf 'Install Quillmarrow %s into %s? [Y/n] ' "$version" "$prefix"
  read -r answer || answer=n
  case $answer in
    '' | [Yy]*) ;;
    *)
      echo "Nothing was installed."
      exit 0
      ;;
  esac
fi

echo "Installing Quillmarrow $version into $prefix"
mkdir -p "$prefix/lib/quillmarrow" || unchanged "Cannot create $prefix/lib/quillmarrow."
apps=$(cd "$prefix/lib/quillmarrow" && pwd -P) || unchanged "Cannot enter $prefix/lib/quillmarrow."

# One installation at a time in a prefix; what a killed one left behind goes.
exec 9>"$apps/.install.lock" || unchanged "Cannot write in $apps."
flock -w 60 9 || unchanged "Another installation into $prefix is still running."
rm -rf "$apps"/.incoming-*

incoming=$(mktemp -d "$apps/.incoming-XXXXXX") || unchanged "Cannot create a folder in $apps."
# Until the new tree is current, leaving removes it.
trap '[ -z "$incoming" ] || rm -rf "$incoming"' EXIT
trap 'exit 1' HUP INT TERM

tail -n +"$payload_line" "$0" | tar -xzf - --no-same-owner -C "$incoming" ||
  unchanged "The installer is damaged: its archive could not be unpacked."
"$incoming/quillmarrow" --version >/dev/null 2>&1 || unchanged "The new Quillmarrow does not run on this system."

name=$version
[ ! -e "$apps/$name" ] || name=$version-${incoming##*-}
mv -T "$incoming" "$apps/$name" || unchanged "Cannot move the new version into place."
incoming=$apps/$name

wait_for_the_app_to_end

if ! sh "$apps/$name/activate" "$prefix"; then
  [ "$(readlink "$apps/current")" = "$name" ] || unchanged "Quillmarrow $version could not be made current."
  incoming=
  fail "Quillmarrow $version is installed, but its menu entry or icons could not all be written."
fi
incoming=
echo "Quillmarrow $version is installed in $prefix."

if $restart || [ -n "$handed_over_by" ]; then start_installed; fi
exit 0
