#!/usr/bin/env bash
# The interpreter on four script programs (bench/script_programs: recursive fib(30), a
# 10^8-turn integer loop, a sieve to 10^7, a loop over short strings), in one run beside
# the same algorithms in Lua 5.4 and in C:
#   game.exe   each program as the main script of its own scratch game folder, under Wine,
#              on the game's script thread (a Sleep(0) after every slice); the script times
#              itself with setcount/getcount and reports through result.ini;
#   Lua        bench/script_programs/bench.lua natively, timed with os.clock;
#   C          script_bench.exe --native under Wine, timed with QueryPerformanceCounter;
#   direct     script_bench.exe --direct: the same script, compiled by the runtime's
#              compiler and run slice after slice by ExecProgram with no thread loop and
#              no Sleep; it times itself as under game.exe.
#   +Sleep     script_bench.exe --direct-yield: the same with a Sleep(0) after every slice,
#              at the script threads' priority.
# Every result is checked against the known answer; a wrong one fails the run. The table
# sets the VM alone (direct) against Lua beside its target, and game.exe against what the
# VM and the yields alone take, direct + slices x one Sleep(0) (script_bench.exe --sleep0,
# in the same run), beside its target 1.1: nothing else in the thread loop may cost. The
# last column is what the thread loop costs per slice, (game - direct) / slices. Last, what
# one builtin call costs, piece by piece (script_bench.exe --calls).
# SCRIPT_BENCH_RUNS=n takes the best of n runs of each (default 1). lua5.4 is installed
# only when missing. Build first (./test.sh or scripts/dev-test.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
game="$top/build/bin/game.exe"
exe="$top/build/bench/with-reference/script_bench.exe"
header="$top/build/script/builtins.h"
programs="$top/bench/script_programs"
runs=${SCRIPT_BENCH_RUNS:-1}
for f in "$game" "$exe" "$header"; do
  [ -e "$f" ] || { echo "build first: $f is missing" >&2; exit 1; }
done
source "$top/bench/bench_env"
bench_prepare "$top/build"
work="$top/build/scratch/script_bench"
names="fib loop sieve strings"

declare -A expected=([fib]=832040 [loop]=3111408768 [sieve]=664579 [strings]=130750000)
declare -A game_ms lua_ms c_ms direct_ms yield_ms slices

windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

# Fails the run unless the value (as an unsigned 32-bit number) is the program's answer.
check() {
  local who=$1 name=$2 value=$3
  if [ -z "$value" ] || [ $((value & 0xFFFFFFFF)) -ne "${expected[$name]}" ]; then
    echo "FAILED: $who computed ${value:-nothing} for $name, expected ${expected[$name]}" >&2
    exit 1
  fi
}

# The key's value in the folder's result.ini, empty when it is missing.
result_key() {
  [ -f "$1/result.ini" ] || return 0
  tr -d '\r' <"$1/result.ini" | awk -F= -v k="$2" '$1 == k { print $2; exit }'
}

# The smaller of a running best (empty at first) and a new figure.
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }

# A scratch game folder per program: game.exe, its settings, the builtin header and the
# program as game\main.c.
for name in $names; do
  folder="$work/$name"
  rm -rf "$folder"
  mkdir -p "$folder/game"
  cp "$game" "$folder/game.exe"
  printf '%s\r\n' '[General]' Error=0 MultiInstance=1 Inheritance=0 FileSystem=3 \
    '[Option]' Confirmation=0 >"$folder/configure.cfg"
  cp "$header" "$folder/game/builtins.h"
  cp "$programs/$name.c" "$folder/game/main.c"
done

for name in $names; do
  folder="$work/$name"
  for _ in $(seq "$runs"); do
    rm -f "$folder/result.ini"
    (cd "$folder" && timeout 900 wine ./game.exe </dev/null >/dev/null 2>&1) || true
    check game.exe "$name" "$(result_key "$folder" result)"
    game_ms[$name]=$(best "${game_ms[$name]:-}" "$(result_key "$folder" ms)")

    rm -f "$folder/result.ini"
    out=$(timeout 900 wine "$exe" --direct "$(windows_path "$folder")" </dev/null | tr -d '\r') || {
      echo "FAILED: the direct run of $name: $out" >&2
      exit 1
    }
    check "the direct VM" "$name" "$(result_key "$folder" result)"
    direct_ms[$name]=$(best "${direct_ms[$name]:-}" "$(result_key "$folder" ms)")
    slices[$name]=$(awk '$1 == "slices" { print $2 }' <<<"$out")

    rm -f "$folder/result.ini"
    out=$(timeout 900 wine "$exe" --direct-yield "$(windows_path "$folder")" </dev/null | tr -d '\r') || {
      echo "FAILED: the direct run of $name with yields: $out" >&2
      exit 1
    }
    check "the direct VM with yields" "$name" "$(result_key "$folder" result)"
    yield_ms[$name]=$(best "${yield_ms[$name]:-}" "$(result_key "$folder" ms)")
  done
done

while read -r name ms result; do
  check "Lua" "$name" "$result"
  lua_ms[$name]=$ms
done < <(lua5.4 "$programs/bench.lua" "$runs")

while read -r name ms result; do
  check "C" "$name" "$result"
  c_ms[$name]=$ms
done < <(wine "$exe" --native "$runs" </dev/null | tr -d '\r')

sleep0=$(wine "$exe" --sleep0 "$runs" </dev/null | tr -d '\r' | awk '$1 == "sleep0" { print $2 }')

declare -A target=([fib]=1.0 [loop]=2.0 [sieve]=1.0 [strings]=2.0)
printf '%-8s %9s %9s %9s %9s | %10s %6s | %9s %9s %11s %6s | %9s %9s %10s\n' program "game ms" \
  "direct ms" "Lua ms" "C ms" direct/Lua target slices "yields ms" game/expected target \
  us/slice "+Sleep ms" game/+Sleep
for name in $names; do
  awk -v n="$name" -v g="${game_ms[$name]}" -v l="${lua_ms[$name]}" -v c="${c_ms[$name]}" \
    -v d="${direct_ms[$name]}" -v s="${slices[$name]}" -v t="${target[$name]}" -v z="$sleep0" \
    -v w="${yield_ms[$name]}" 'BEGIN {
      y = s * z / 1000
      vm = (l > 0 ? d / l : 0)
      loop = (d + y > 0 ? g / (d + y) : 0)
      printf "%-8s %9d %9d %9.1f %9.1f | %10.2f %4.1f%s | ", n, g, d, l, c, vm, t, (vm <= t ? " " : "!")
      printf "%9d %9.1f %11.2f %4.1f%s | %9.3f %9d %10.2f\n", s, y, loop, 1.1,
        (loop <= 1.1 ? " " : "!"), (s > 0 ? (g - d) * 1000 / s : 0), w, (w > 0 ? g / w : 0)
    }'
done
echo "direct/Lua: the VM alone against Lua 5.4, target at most the figure beside it;" \
  "game/expected: game / (direct + yields), where yields = slices x one Sleep(0) alone" \
  "($sleep0 us here), target at most 1.1 (! marks a figure above its target);" \
  "us/slice: the thread loop's cost per slice, (game - direct) / slices;" \
  "+Sleep: the direct VM with a Sleep(0) after every slice at the script threads' priority," \
  "and game against it (what the thread loop costs beyond its yields)"
echo "one builtin call, piece by piece (ns):"
wine "$exe" --calls "$runs" </dev/null | tr -d '\r' | awk '$1 == "call" {
  v = $NF; $1 = ""; $NF = ""; printf "  %-40s %8.1f\n", substr($0, 2), v }'
