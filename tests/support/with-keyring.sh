#!/usr/bin/env bash
# Runs a command inside the current (private) session bus with an unlocked
# gnome-keyring-daemon of its own; exits 77 (skipped) when the keyring cannot start.
set -u
keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"; [ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null' EXIT
export HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/data" XDG_CONFIG_HOME="$keyring_home/config"
export XDG_RUNTIME_DIR="$keyring_home/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if ! started="$(printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"; then
  echo "gnome-keyring-daemon did not start: skipped"
  exit 77
fi
eval "$started"
export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID
export HALCY_SECRET_SERVICE_TEST=1
"$@"
