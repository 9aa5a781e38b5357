#!/bin/bash
# Builds the libFuzzer targets (preset fuzz: clang, ASan + UBSan, in
# build-fuzz/), makes the seed corpus from the generated game data and runs
# every target.
#   tools/scripts/fuzz.sh --smoke          a few seconds per target (./test runs this)
#   tools/scripts/fuzz.sh --long SECONDS   SECONDS per target, one after another
#   tools/scripts/fuzz.sh --long SECONDS font   only the named targets (font, bmp, wav,
#                                          and our own readers alone: bmp_reader,
#                                          wav_reader, and bmp_reader32, wav_reader32
#                                          built for 32 bits, as size_t is in the browser)
# Exits non-zero on any crash; crashing inputs land in build-fuzz/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

seconds=3
case "${1:-}" in
  --smoke) shift ;;
  --long) seconds=${2:?"usage: fuzz.sh --long SECONDS [target ...]"}; shift 2 ;;
  *) echo "usage: fuzz.sh --smoke | --long SECONDS [target ...]" >&2; exit 2 ;;
esac
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(font bmp wav bmp_reader wav_reader bmp_reader32 wav_reader32)

for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "fuzz.sh: $tool is missing (tools/debian-packages-test.txt lists clang and libclang-rt-14-dev)" >&2
    exit 1
  fi
done

build=$root/build-fuzz
jobs=$(tools/scripts/job-count.sh)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" --target torvel_data $(printf 'fuzz_%s ' "${targets[@]}")

seeds=$build/tests/fuzz/seeds
rm -rf "$seeds"
python3 "$root/tests/fuzz/make_corpus.py" "$build" "$seeds"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/scripts/lsan.supp}

# Every seed and every kept finding once, before fuzzing.
status=0
ctest --preset fuzz || status=1

mkdir -p "$build/fuzz-artifacts"
for name in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus"
  log=$build/fuzz-artifacts/$name.log
  echo "fuzz_$name: ${seconds}s"
  # SDL's WAV reader reserves a data chunk's declared length (up to 4 GiB)
  # but touches only what the file holds, hence the malloc limit above that;
  # memory really used is held to the RSS limit.
  # Seeds by format: bmp_reader32 starts from the bmp seeds.
  if "$build/tests/fuzz/fuzz_$name" "$corpus" "$seeds/${name%%_*}" \
       -max_total_time="$seconds" -max_len=200000 -timeout=30 -rss_limit_mb=2560 -malloc_limit_mb=4200 \
       -artifact_prefix="$build/fuzz-artifacts/$name-" -print_final_stats=1 >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|cov: ' "$log" | tail -3 | sed "s/^/  /"
  else
    echo "fuzz_$name FAILED; see $log" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 >&2 || true
    status=1
  fi
done

if [ $status -ne 0 ]; then echo "fuzzing found faults" >&2; else echo "fuzzing: no faults"; fi
exit $status
