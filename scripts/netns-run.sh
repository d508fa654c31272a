#!/usr/bin/env bash
# Runs a command inside a private network namespace: only loopback exists, and the target's
# default address 192.168.109.109 is put on it so the fake target can serve it. Nothing the
# command sends can leave this machine.
#
#   scripts/netns-run.sh <command> [args...]
set -euo pipefail

if [ "${TARVEX_IN_NETNS:-}" != "1" ]; then
  export TARVEX_IN_NETNS=1
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare -n -- "$0" "$@"
  else
    exec unshare -rn -- "$0" "$@"
  fi
fi

ip link set lo up
ip addr add 192.168.109.109/24 dev lo 2>/dev/null || true
exec "$@"
