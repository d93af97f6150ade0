#!/usr/bin/env bash
# The test command: installs what is needed, then builds and runs the whole suite twice,
# once as a normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer,
# and gives each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# One format for every C++ file; a change that breaks it fails here, before any build.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

export QT_QPA_PLATFORM=offscreen
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCIRROVANE_SANITIZE=ON

if [ -x scripts/fuzz.sh ]; then
    bash scripts/fuzz.sh "${CIRROVANE_FUZZ_SECONDS:-10}"
fi
