#!/usr/bin/env bash
# The page's load as a standard auditor sees it: Lighthouse (the version package-lock.json pins)
# with its mobile preset, performance only, on Debian's chromium with software GL, against the
# browser build served by web/serve.py on 127.0.0.1. Writes the score and its figures as a
# benchmark report for scripts/bench's table, and Lighthouse's whole report beside it
# (lighthouse/report.json in REPORT's folder).
#   tests/web/lighthouse/run.sh REPORT.json      (the build in TB_WEB_BUILD_DIR, or build-web)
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
"$here/node_modules/.bin/lighthouse" "$url" --only-categories=performance --output=json \
    --output-path="$scratch/lighthouse.json" --chrome-path="$browser" --chrome-flags="$flags" \
    --quiet >"$scratch/run.txt" 2>&1 || { tail -20 "$scratch/run.txt"; exit 1; }
mkdir -p "$(dirname "$report")/lighthouse"
cp "$scratch/lighthouse.json" "$(dirname "$report")/lighthouse/report.json"
node "$here/summary.mjs" "$scratch/lighthouse.json" "$report"
