#!/usr/bin/env bash
# Builds the browser build's C libraries (SDL2, SDL2_mixer, Bullet, SQLite) from Debian's source
# packages with emscripten, into a cache outside the work tree, so a second build is quick.
#   web/build-deps.sh PREFIX_OUT_FILE   writes the install prefix into the file (progress on stderr)
# Sources come from the Debian mirror the machine already uses, through a private apt
# configuration: the system's own sources and state stay untouched.
set -euo pipefail

cache="${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/towerbreaker-web}"
emver="$(emcc -dumpversion 2>/dev/null || echo unknown)"
# Bump the recipe number when a build below changes, so old caches are not reused.
recipe=3
prefix="$cache/deps-em$emver-r$recipe"
sources="$cache/sources"
jobs="${TB_WEB_JOBS:-$(nproc)}"

# Debian source package and the upstream version we expect; apt unpacks it to PACKAGE-VERSION...
sdl2=(libsdl2 2.26.5)
mixer=(libsdl2-mixer 2.6.2)
bullet=(bullet 3.24)
sqlite=(sqlite3 3.40)

say() { echo "web deps: $*" >&2; }

apt_private() {
    local root="$cache/apt"
    mkdir -p "$root/state/lists/partial" "$root/archives/partial" "$root/etc"
    if [ ! -s "$root/etc/sources.list" ]; then
        # The mirror and suites of the system's own binary sources, as source lines.
        local src=/etc/apt/sources.list.d/debian.sources
        {
            if [ -r "$src" ]; then
                awk '
                    function emit(  n, s, i, opt) {
                        opt = key != "" ? "[signed-by=" key "] " : ""
                        n = split(suites, s, " ")
                        for (i = 1; i <= n; i++) print "deb-src " opt uri " " s[i] comps
                        uri = ""; key = ""
                    }
                    /^URIs:/ { uri = $2 }
                    /^Signed-By:/ { key = $2 }
                    /^Suites:/ { suites = ""; for (i = 2; i <= NF; i++) suites = suites " " $i }
                    /^Components:/ { comps = ""; for (i = 2; i <= NF; i++) comps = comps " " $i }
                    /^$/ { if (uri != "") emit() }
                    END { if (uri != "") emit() }
                ' "$src"
            fi
            if [ -r /etc/apt/sources.list ]; then
                sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list
            fi
        } | sort -u >"$root/etc/sources.list"
        [ -s "$root/etc/sources.list" ] || { say "no Debian mirror found in /etc/apt"; exit 1; }
    fi
    local sandbox=()
    # As root apt hands downloads to its own user, who cannot write into this cache.
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    apt-get "${sandbox[@]}" -o Dir::Etc::SourceList="$root/etc/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State="$root/state" -o Dir::Cache="$root" -o Debug::NoLocking=1 "$@"
}

read_index() {
    say "reading the Debian source index"
    apt_private update -qq >"$cache/apt-update.log" 2>&1 ||
        { cat "$cache/apt-update.log" >&2; say "the Debian source index could not be read"; exit 1; }
    touch "$cache/apt/updated"
}

# Unpacks one source package into $sources and prints its folder.
fetch_source() {
    local pkg="$1" version="$2"
    mkdir -p "$sources"
    local dir
    dir="$(find "$sources" -maxdepth 1 -type d -name "$pkg-$version*" -print -quit)"
    if [ -z "$dir" ]; then
        [ -e "$cache/apt/updated" ] || read_index
        say "fetching the Debian source of $pkg"
        local log="$cache/fetch-$pkg.log"
        if ! (cd "$sources" && apt_private source -qq "$pkg" >"$log" 2>&1); then
            # An index read long ago may name a version the mirror has replaced since.
            read_index
            (cd "$sources" && apt_private source -qq "$pkg" >"$log" 2>&1) ||
                { cat "$log" >&2; say "apt-get source $pkg failed"; exit 1; }
        fi
        dir="$(find "$sources" -maxdepth 1 -type d -name "$pkg-$version*" -print -quit)"
        [ -n "$dir" ] || { say "$pkg $version not found in the Debian sources"; exit 1; }
    fi
    echo "$dir"
}

build_cmake() {
    local name="$1" src="$2"
    shift 2
    local build="$cache/build/$name-em$emver-r$recipe"
    mkdir -p "$build"
    emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; say "$name did not configure (log: $build.log)"; exit 1; }
    cmake --build "$build" --parallel "$jobs" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; say "$name did not build (log: $build.log)"; exit 1; }
}

once() {
    local name="$1"
    shift
    [ -e "$prefix/.done-$name" ] && return 0
    say "building $name"
    "$@"
    touch "$prefix/.done-$name"
}

sdl2_build() {
    build_cmake sdl2 "$sdl2_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

mixer_build() {
    build_cmake sdl2-mixer "$mixer_src" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

# Bullet as LLVM bitcode (-flto), so the game's link-time optimisation reaches into it: the
# game's calls into the world and the library's own calls across its files inline at the link.
# Scalar code only: WebAssembly SIMD is missing from older phone browsers.
bullet_build() {
    build_cmake bullet "$bullet_src" -DUSE_DOUBLE_PRECISION=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
        -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
        -DCMAKE_CXX_FLAGS="-Wno-deprecated-declarations -flto"
}

# The amalgamation is generated on this machine with the source's own host tools, then compiled
# for the browser without threads or extension loading.
sqlite_build() {
    local build="$cache/build/sqlite-em$emver-r$recipe"
    mkdir -p "$build" "$prefix/include" "$prefix/lib"
    if [ ! -s "$build/sqlite3.c" ]; then
        (cd "$build" && "$sqlite_src/configure" --disable-tcl >"$build/configure.log" 2>&1 &&
            make -j"$jobs" sqlite3.c >"$build/make.log" 2>&1) ||
            { tail -30 "$build"/*.log >&2; say "the SQLite amalgamation was not made"; exit 1; }
    fi
    emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_MEMSTATUS=0
    emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
}

mkdir -p "$prefix"
# One run at a time on the cache: two at once would unpack the same sources and configure the
# same build folders under each other. A second run waits, then finds the libraries built.
exec 9>"$cache/.lock"
flock -n 9 || { say "waiting for another build of the libraries (lock: $cache/.lock)"; flock 9; }
# Sources first, one after the other (one apt state); then the builds side by side, since
# emscripten's configure checks are slow and mostly wait on one core.
have() { [ -e "$prefix/.done-$1" ]; }
have sdl2 || sdl2_src="$(fetch_source "${sdl2[@]}")"
have sdl2-mixer || mixer_src="$(fetch_source "${mixer[@]}")"
have bullet || bullet_src="$(fetch_source "${bullet[@]}")"
have sqlite || sqlite_src="$(fetch_source "${sqlite[@]}")"
pids=()
(once sdl2 sdl2_build && once sdl2-mixer mixer_build) &
pids+=($!)
once bullet bullet_build &
pids+=($!)
once sqlite sqlite_build &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { say "a library did not build"; exit 1; }
echo "$prefix" >"$1"
