#!/usr/bin/env bash
# Runs a command inside a private network namespace: only loopback exists, and the target's
# default address 192.168.109.109 is put on it so the fake target can serve it, with
# 192.168.109.110-114 beside it for further fake targets (a range of several targets). Nothing the
# command sends can leave this machine. With TARVEX_NETNS_LAN=1 a veth pair adds a network that is
# not on loopback, 10.109.109.1 and 10.109.109.2, where a fake target counts as on the range's own
# network (recovery and its poll leave loopback addresses out). The command gets a mount namespace
# of its own as well (TARVEX_PRIVATE_MOUNTS=1), for the file systems tests mount.
#
#   scripts/netns-run.sh <command> [args...]
set -euo pipefail

if [ "${TARVEX_IN_NETNS:-}" != "1" ]; then
  export TARVEX_IN_NETNS=1
  export TARVEX_PRIVATE_MOUNTS=1
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare -n -m --propagation private -- "$0" "$@"
  else
    exec unshare -rn -m --propagation private -- "$0" "$@"
  fi
fi

ip link set lo up
ip addr add 192.168.109.109/24 dev lo 2>/dev/null || true
for host in 110 111 112 113 114; do
  ip addr add "192.168.109.$host/24" dev lo 2>/dev/null || true
done
if [ "${TARVEX_NETNS_LAN:-}" = "1" ]; then
  ip link add tvxlan0 type veth peer name tvxlan1
  ip addr add 10.109.109.1/24 dev tvxlan0
  ip addr add 10.109.109.2/24 dev tvxlan1
  ip link set tvxlan0 up
  ip link set tvxlan1 up
fi
exec "$@"
