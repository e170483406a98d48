#!/usr/bin/env bash
# The interpreter natively (32-bit, built as it ships: -O3 -fno-crossjumping -fno-gcse) on
# the script programs of bench/script_programs, each compiled by the runtime's compiler and
# run slice after slice with no thread loop, beside Lua 5.4 on the same algorithms in the
# same run. Times are processor times, the best of SCRIPT_BENCH_RUNS runs (default 3).
#   bench/script_vm_bench.sh            the table
#   bench/script_vm_bench.sh --list P   the compiled code of program P (fib, loop, ...)
# Needs the builtin header of a Windows build (build/script/builtins.h).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
header="$top/build/script/builtins.h"
programs="$top/bench/script_programs"
runs=${SCRIPT_BENCH_RUNS:-3}
[ -e "$header" ] || { echo "build first: $header is missing" >&2; exit 1; }
source "$top/bench/native/build.sh"
native_bench_build script_vm_bench
if [ "${1:-}" = --list ]; then
  exec "$native_bench/script_vm_bench" "$header" "$programs/$2.c" --list
fi
declare -A lua_ms
while read -r name ms _; do lua_ms[$name]=$ms; done < <(lua5.4 "$programs/bench.lua" "$runs")
printf '%-8s %10s %10s %10s\n' program "VM ms" "Lua ms" VM/Lua
for name in fib loop sieve strings; do
  ms=$("$native_bench/script_vm_bench" "$header" "$programs/$name.c" "$runs" | awk 'NR == 1 { print $1 }')
  awk -v n="$name" -v v="$ms" -v l="${lua_ms[$name]}" \
    'BEGIN { printf "%-8s %10d %10.1f %10.2f\n", n, v, l, (l > 0 ? v / l : 0) }'
done
