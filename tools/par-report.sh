#!/bin/sh
# Builds the pay-analysis tool if needed and writes docs/par/ (report and
# charts) with the default spins, seed and press delays. Extra arguments go
# to the tool, e.g. tools/par-report.sh --spins 100000 --out /tmp/par
set -e
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j"$(tools/scripts/job-count.sh)" --target par-report
commit=$(git rev-parse HEAD 2>/dev/null || echo unknown)
if [ "$commit" != unknown ] && [ -n "$(git status --porcelain -- src/game src/platform/runtime.cpp tools/par-report 2>/dev/null)" ]; then
  commit="$commit (with uncommitted changes to the rule, runtime or tool sources)"
fi
exec build-release/tools/par-report/par-report --commit "$commit" "$@"
