# shellcheck shell=bash
# Sourced by scripts/run, scripts/test and .ci/run: one place for the machine set-up and the build,
# so the README's two commands work on a fresh Debian 12 machine from any current folder.

DZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DZ_BUILD_DIR="$DZ_ROOT/build"
DZ_JOBS="$(nproc)"

# Everything the build, the tests and the benchmarks need from Debian.
DZ_PACKAGES=(
    build-essential g++ cmake ninja-build pkg-config
    libglm-dev libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev
    libcli11-dev libspdlog-dev libgtest-dev libbenchmark-dev
    libcurl4-openssl-dev libcpp-httplib-dev libstb-dev
    clang-14 libclang-rt-14-dev
    libepoxy-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core libsdl2-dev libsdl2-mixer-dev
)

# What only a test needs, installed by scripts/test and .ci/run: GNU parallel for the test of the README's
# recipe that spreads a batch over shards (the program itself never runs it).
DZ_TEST_PACKAGES=(parallel)

# What .ci/run needs on top: the format and lint checks, and the Clang build (clang-14 above).
DZ_CI_PACKAGES=(clang-format-14 clang-tidy-14)

dz_say() { printf '%s: %s\n' "${0##*/}" "$*" >&2; }

dz_as_root() {
    if [[ "$(id -u)" -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        dz_say "need root or sudo to run: $*"
        return 1
    fi
}

# A package counts as present only when fully installed; removed-but-configured ones do not.
# dz_missing_packages [PACKAGE...]: of the given packages (DZ_PACKAGES by default), those not installed.
dz_missing_packages() {
    local pkg status
    (($# > 0)) || set -- "${DZ_PACKAGES[@]}"
    for pkg in "$@"; do
        # shellcheck disable=SC2016 # ${Status} is dpkg-query's field, not a shell variable
        status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
        [[ "$status" == "install ok installed" ]] || printf '%s\n' "$pkg"
    done
}

# Touches apt only when something is missing, so a ready machine needs neither network nor root.
# dz_install_packages [PACKAGE...]: installs those missing of the given packages (DZ_PACKAGES by default).
dz_install_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        dz_say "dpkg-query not found: not Debian, skipping package set-up"
        return 0
    fi
    local missing
    mapfile -t missing < <(dz_missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0
    dz_say "installing ${missing[*]}"
    # sudo drops the environment, so the frontend setting goes through env.
    dz_as_root env DEBIAN_FRONTEND=noninteractive apt-get update
    dz_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# dz_build DIR [CMAKE_ARGS...]
dz_build() {
    local dir="$1"
    shift
    cmake -S "$DZ_ROOT" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$DZ_JOBS"
}

# dz_prepare_briefly: dz_prepare with a line per stage on stderr, the tools' own output kept in
# $DZ_BUILD_DIR/setup.log and shown only when a stage fails.
dz_prepare_briefly() {
    local log="$DZ_BUILD_DIR/setup.log" started=$SECONDS
    mkdir -p "$DZ_BUILD_DIR"
    : >"$log"
    dz_say "checking packages"
    dz_install_packages >>"$log" 2>&1 || { tail -n 40 "$log" >&2; return 1; }
    dz_say "configuring $DZ_BUILD_DIR"
    # shellcheck disable=SC2086 # split into words on purpose
    cmake -S "$DZ_ROOT" -B "$DZ_BUILD_DIR" -G Ninja ${DZ_CMAKE_ARGS:-} >>"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; return 1; }
    dz_say "building (full output in $log)"
    cmake --build "$DZ_BUILD_DIR" --parallel "$DZ_JOBS" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; return 1; }
    dz_say "built in $((SECONDS - started)) s"
}

# dz_summary < TIMELINE: what a match came to, in four lines, read from its timeline: how long it ran, when the
# player landed (the zone opens on the landing), the kills the HUD counted (and the head shots the end panel
# shows), and how and when it ended.
dz_summary() {
    awk '
        function num(key,   s) {
            if (!match($0, "\"" key "\":-?[0-9.]+")) return ""
            s = substr($0, RSTART, RLENGTH); sub(/^"[^"]*":/, "", s); return s
        }
        function str(key,   s) {
            if (!match($0, "\"" key "\":\"[^\"]*\"")) return ""
            s = substr($0, RSTART, RLENGTH); sub(/^"[^"]*":"/, "", s); sub(/"$/, "", s); return s
        }
        /"ev":"active","obj":"SafeAreas"/ && /"value":true/ && landed == "" { landed = num("t") }
        /"ev":"text","obj":"KilledEnemyText"/ { kills = str("value") }
        /"ev":"fill","obj":"HpBar"/ { health = num("value") }
        /"ev":"log"/ && /"text":"death"/ && fell == "" { fell = num("t") }
        /"ev":"log"/ && /"text":"Game over"/ && over == "" { over = num("t") }
        /"ev":"text","obj":"reward_headShoot"/ { heads = str("value") }
        /"ev":"text","obj":"Title","value":"Game (Finished|Over)"/ && panel == "" { panel = str("value"); shown = num("t") }
        /"ev":"end"/ { ended = num("t"); reason = str("reason"); result = str("outcome") }
        END {
            if (ended == "") { print "no end line: the timeline is cut short"; exit 1 }
            printf "time:    %s s of game time (the run ended on: %s)\n", ended, reason
            print "landing: " (landed != "" ? landed " s" : "none")
            print "kills:   " (kills != "" ? kills : 0) (heads != "" ? ", " heads " of them head shots" : "")
            if (fell != "" && landed == "") outcome = "died in the fall at " fell " s"
            else if (panel != "") outcome = (result == "victory" ? "won" : "lost") ": the end panel (\"" panel "\") at " shown " s"
            else if (over != "") outcome = (health + 0 <= 0 ? "killed, game over at " : "won, game over at ") over " s"
            else outcome = "still playing when the run ended"
            print "outcome: " outcome
        }'
}

# Set-up and build talk on stderr: stdout belongs to the program, whose timeline is its output.
# $DZ_CMAKE_ARGS (words, if set) goes to the configure step of the main build, as .ci/run sets it.
dz_prepare() {
    {
        dz_install_packages
        # shellcheck disable=SC2086 # split into words on purpose
        dz_build "$DZ_BUILD_DIR" ${DZ_CMAKE_ARGS:-}
    } >&2
}
