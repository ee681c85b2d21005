#!/usr/bin/env bash
# under-load.sh [-c CPUS] [-r RATIO] COMMAND...: runs COMMAND oversubscribed, as on a shared CI
# machine: COMMAND and RATIO-1 busy loops per CPU share CPUS (a taskset list, default all of
# this machine's), so that about RATIO threads want each CPU while COMMAND runs. The loops
# end with COMMAND, whose exit status this gives back.
set -euo pipefail
cpus=""
ratio=3
while getopts "c:r:" option; do
  case $option in
    c) cpus=$OPTARG ;;
    r) ratio=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-c CPUS] [-r RATIO] COMMAND..." >&2; exit 2; }
[ -n "$cpus" ] || cpus="0-$(($(nproc) - 1))"
count=$(taskset -c "$cpus" nproc)
loops=$((count * (ratio - 1)))
pids=()
stop() { kill "${pids[@]}" 2>/dev/null || true; }
trap stop EXIT
for _ in $(seq "$loops"); do
  taskset -c "$cpus" sh -c 'while :; do :; done' &
  pids+=($!)
done
echo "under-load: $loops busy loops beside the command on CPUs $cpus ($count of them)" >&2
status=0
taskset -c "$cpus" "$@" || status=$?
exit "$status"
