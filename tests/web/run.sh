#!/usr/bin/env bash
# The browser test (ctest: Web.Browser): builds the browser version with scripts/web, serves it on
# 127.0.0.1 and plays it in Debian's headless chromium through playwright-core (tests/web).
# Exits 77, which ctest counts as skipped, when emscripten, chromium or Node.js is missing.
# TB_CHROMIUM names another chromium; TB_WEB_SHOTS=DIR keeps the screenshots; TB_WEB_BUILD_DIR is
# where the browser version is built (build-web by default, as scripts/web); TB_WEB_MEASURE=FILE
# also takes the browser's figures for scripts/bench into FILE (tests/web/measure.mjs).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
source "$here/browser_setup.sh"
root="$(cd "$here/../.." && pwd)"
out="${TB_WEB_BUILD_DIR:-$root/build-web}"

command -v emcc >/dev/null || skip "emscripten is not installed (scripts/setup installs it)"
browser="${TB_CHROMIUM:-$(command -v chromium || true)}"
[ -n "$browser" ] && [ -x "$browser" ] || skip "chromium is not installed (scripts/setup installs it)"
for tool in node npm python3 cmake; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

make_scratch

echo "browser test: building the browser version"
TB_WEB_NO_SETUP=1 TB_WEB_BUILD_DIR="$out" "$root/scripts/web" >"$scratch/build.txt" 2>&1 || { tail -40 "$scratch/build.txt"; exit 1; }
tail -1 "$scratch/build.txt"

# playwright-core, at the version package-lock.json pins; it never downloads a browser.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm_ci_pinned "$here" playwright-core "$scratch/npm.txt"
serve_site "$out" "$scratch" "browser test"

extra=()
[ -n "${TB_WEB_SHOTS:-}" ] && extra+=(--shots "$TB_WEB_SHOTS")
[ -n "${TB_WEB_MEASURE:-}" ] && extra+=(--measure "$TB_WEB_MEASURE")
node "$here/browser_test.mjs" --url "$url" --site "$out" --chromium "$browser" "${extra[@]}"
