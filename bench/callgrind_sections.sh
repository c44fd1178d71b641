#!/bin/sh
# Instruction counts of bench_windows' steps under callgrind: the median of
# each step's runs, real beside bare, and their ratio. The load of a shared
# machine does not change these counts.
#
#   bench/callgrind_sections.sh build/bench/bench_windows [QUESTIONS]
#
# KEEP=folder keeps the dumps there, for callgrind_annotate --inclusive=yes.
set -eu
bench=$1
shift
out=${KEEP:-$(mktemp -d)}
mkdir -p "$out"
RUNS=${RUNS:-3} QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --dump-instr=no \
  --callgrind-out-file="$out/cg.out" "$bench" "$@" >"$out/log" 2>&1
for f in "$out"/cg.out.*; do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  ir=$(sed -n 's/^summary: //p' "$f")
  [ -n "$name" ] && printf '%s\t%s\n' "$name" "$ir"
done | awk -F'\t' '
  { n[$1]++; v[$1, n[$1]] = $2 }
  END {
    for (k in n) {
      m = n[k]
      for (i = 1; i <= m; i++) a[i] = v[k, i]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      med[k] = a[int((m + 1) / 2)]
    }
    split("exam,show answer,score sheet,wrong answers,review,next,previous", steps, ",")
    for (s = 1; s <= 7; s++) {
      r = med["real " steps[s]]; b = med["bare " steps[s]]
      printf "%-16s real %14.0f Ir   bare %14.0f Ir   ratio %5.2f\n", steps[s], r, b, (b > 0 ? r / b : 0)
    }
    printf "%-16s real %14.0f Ir\n", "dialog", med["real dialog"]
    printf "%-16s real %14.0f Ir\n", "review menu", med["real menu"]
    printf "%-16s real %14.0f Ir\n", "reset", med["real reset"]
    printf "%-16s real %14.0f Ir\n", "exit", med["real exit"]
  }'
[ -n "${KEEP:-}" ] || rm -rf "$out"
