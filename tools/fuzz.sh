#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a given time, one
# after another on one core, starting from the committed seed corpora.
#
#   tools/fuzz.sh [-t seconds] [--minimise] [target ...]
#
# Targets: graph_document data_document dictionary settings number
# tolerance_zone markup cli_input (default: all). Inputs that crash or break a
# property land in build/fuzz/artifacts/<target>/; the grown corpus stays in
# build/fuzz/corpus/<target>/. --minimise merges the grown corpus back into
# fuzz/corpus/<target>/ keeping only inputs that add coverage.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds=600
minimise=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    --minimise) minimise=1; shift ;;
    -h|--help) sed -n 2,13p "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(graph_document data_document dictionary settings number tolerance_zone markup
                                     cli_input)

bash "$root/scripts/deps.sh" --fuzz
flock /tmp/tarvisco-build.lock cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
flock /tmp/tarvisco-build.lock nice -n 10 cmake --build "$build" -j2

status=0
for target in "${targets[@]}"; do
  program="$build/fuzz_$target"
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/tarvisco-fuzz-XXXXXX")"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: $seconds s"
  # The fuzzer writes its scratch files below TMPDIR; each run gets its own.
  (cd "$build" && TMPDIR="$scratch" nice -n 10 "$program" "$corpus" "$root/fuzz/corpus/$target" \
      -max_total_time="$seconds" -jobs=1 -workers=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 >/dev/null 2>&1) || status=1
  mv -f "$build/fuzz-0.log" "$build/$target.log" 2>/dev/null || true
  grep -E "^(Done|stat::|==[0-9]+==ERROR|SUMMARY|property violated)" "$build/$target.log" | head -20 || true
  rm -rf "$scratch"
  if [ $minimise -eq 1 ]; then
    merged="$(mktemp -d)"
    scratch="$(mktemp -d)"
    TMPDIR="$scratch" "$program" -merge=1 "$merged" "$root/fuzz/corpus/$target" "$corpus" >/dev/null 2>&1 || true
    rm -rf "$scratch"
    find "$root/fuzz/corpus/$target" -type f -delete
    cp "$merged"/* "$root/fuzz/corpus/$target/"
    rm -rf "$merged"
  fi
done
ls "$build"/artifacts/*/ 2>/dev/null | grep -E "crash|leak|oom|timeout" && status=1
exit $status
