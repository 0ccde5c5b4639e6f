#!/usr/bin/env bash
# The page's load as a standard auditor sees it: Lighthouse (the version package-lock.json pins)
# with its mobile preset, performance only, on Debian's chromium with software GL, against the
# browser build served by web/serve.py on 127.0.0.1. Writes the score and its figures as a
# benchmark report for scripts/bench's table, and Lighthouse's whole report beside it
# (lighthouse/report.json in REPORT's folder) with the run's trace (lighthouse/trace.json). Prints
# the score, the blocking time and the page's longest tasks with what ran in them (summary.mjs).
#   tests/web/lighthouse/run.sh REPORT.json      (the build in TB_WEB_BUILD_DIR, or build-web)
# TB_LIGHTHOUSE_PROFILE=1 also samples the page's functions into the trace, so the longest tasks
# name the functions that ran most in them; the sampling slows the page, so its score is not the
# page's.
# Exits 77 when chromium or Node.js is missing, or nothing is built.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
source "$here/../browser_setup.sh"
root="$(cd "$here/../../.." && pwd)"
site="${TB_WEB_BUILD_DIR:-$root/build-web}"
report="${1:?usage: run.sh REPORT.json}"

browser="${TB_CHROMIUM:-$(command -v chromium || true)}"
[ -n "$browser" ] && [ -x "$browser" ] || skip "chromium is not installed (scripts/setup installs it)"
command -v node >/dev/null && command -v npm >/dev/null || skip "Node.js is not installed"
[ -s "$site/index.html" ] || skip "nothing built in $site (scripts/web builds it)"

make_scratch

npm_ci_pinned "$here" lighthouse "$scratch/npm.txt"
serve_site "$site" "$scratch" lighthouse

# As root chromium needs --no-sandbox; the GL is the browser test's software one.
flags="--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run --disable-background-networking --disable-component-update --disable-sync"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
sampling=()
[ "${TB_LIGHTHOUSE_PROFILE:-}" = 1 ] && sampling=(--additional-trace-categories=disabled-by-default-v8.cpu_profiler)
"$here/node_modules/.bin/lighthouse" "$url" --only-categories=performance --output=json \
    --output-path="$scratch/lighthouse.json" --save-assets --chrome-path="$browser" --chrome-flags="$flags" \
    "${sampling[@]}" --quiet >"$scratch/run.txt" 2>&1 || { tail -20 "$scratch/run.txt"; exit 1; }
mkdir -p "$(dirname "$report")/lighthouse"
cp "$scratch/lighthouse.json" "$(dirname "$report")/lighthouse/report.json"
cp "$scratch/lighthouse-0.trace.json" "$(dirname "$report")/lighthouse/trace.json"
node "$here/summary.mjs" "$scratch/lighthouse.json" "$scratch/lighthouse-0.trace.json" "$report"
