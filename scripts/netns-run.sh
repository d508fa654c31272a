#!/usr/bin/env bash
# Runs a command inside a private network namespace: only loopback exists, and the target's
# default address 192.168.109.109 is put on it so the fake target can serve it, with
# 192.168.109.110-114 beside it for further fake targets (a range of several targets). Nothing the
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
for host in 110 111 112 113 114; do
  ip addr add "192.168.109.$host/24" dev lo 2>/dev/null || true
done
exec "$@"
