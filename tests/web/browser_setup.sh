# shellcheck shell=bash
# What the scripts that drive the browser build in chromium (run.sh, lighthouse/run.sh) do
# before chromium starts: their node packages at the pinned versions, and the site served.
# Sourced, not run.
serve_py="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/web/serve.py"

# skip WHY: says why the run cannot be made on this machine and exits 77, which ctest counts as
# skipped.
skip() {
    echo "SKIP: $*"
    exit 77
}

# make_scratch: a new temporary folder in `scratch` for the run's logs and files, removed on exit
# together with the server serve_site starts.
make_scratch() {
    scratch="$(mktemp -d)"
    server=""
    trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
}

# npm_ci_pinned DIR PACKAGE LOG: installs DIR's node_modules with npm ci unless PACKAGE is there
# at the version DIR's package-lock.json pins; npm's output goes to LOG, and is shown if it fails.
npm_ci_pinned() {
    local dir="$1" package="$2" log="$3" pinned installed
    pinned="$(node -p "require('$dir/package-lock.json').packages['node_modules/$package'].version")"
    installed="$(node -p "try { require('$dir/node_modules/$package/package.json').version } catch { '' }")"
    if [ "$installed" != "$pinned" ]; then
        (cd "$dir" && npm ci --prefer-offline --no-audit --no-fund >"$log" 2>&1) || { cat "$log"; exit 1; }
    fi
}

# serve_site SITE LOGDIR WHO: serves SITE with web/serve.py on a free port of 127.0.0.1, its log
# in LOGDIR/server.txt; sets `server` to its process and `url` to its address. When it does not
# start: its log, and a line naming WHO, and exit 1.
serve_site() {
    local site="$1" log="$2/server.txt" who="$3"
    python3 -u "$serve_py" "$site" 0 --quiet >"$log" 2>&1 &
    server=$!
    url=""
    for _ in $(seq 50); do
        url="$(sed -n 's|^web: serving .* on \(http://127.0.0.1:[0-9]*/\)$|\1|p' "$log")"
        [ -n "$url" ] && break
        sleep 0.1
    done
    [ -n "$url" ] || { cat "$log"; echo "$who: the server did not start"; exit 1; }
}
