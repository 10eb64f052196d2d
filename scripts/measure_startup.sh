#!/usr/bin/env bash
# Times CorvandelCreate from launch until its first window is mapped, side by side with a
# bare Qt window, under Xvfb + openbox: on a first start (fresh home and XDG folders) and on
# a later start (a home where a teacher has signed in before). Times CorvandelPlay started
# on a Text Match exercise until its front page is mapped, and CorvandelDemo until its unit
# index is mapped, both on a first start. Prints medians and ratios.
#
# Every program runs with a session bus of its own, as on a desktop: without one, each Qt
# program's accessibility bridge tries to start a bus first (a fork and a failed exec), which
# no desktop pays. Set SESSION_BUS=0 to time the programs without a bus.
#
# Usage: scripts/measure_startup.sh [build folder] [runs] [display]
#   build folder  holds apps/CorvandelCreate, apps/CorvandelPlay, apps/CorvandelDemo (with the
#                 course's Exercises folder beside it) and benchmarks/bare_window (default: build)
#   runs          starts per case (default: 9)
#   display       a free X display number for Xvfb (default: :92)
set -euo pipefail

build=${1:-build}
runs=${2:-9}
display=${3:-:92}
create=$(realpath "${CORVANDEL_CREATE:-$build/apps/CorvandelCreate}")   # another build may be compared
play=$(realpath "${CORVANDEL_PLAY:-$build/apps/CorvandelPlay}")
demo=$(realpath "${CORVANDEL_DEMO:-$build/apps/CorvandelDemo}")
bare=$(realpath "$build/benchmarks/bare_window")
for program in "$create" "$play" "$demo" "$bare"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
wm=""
bus_pid=""
cleanup() {
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    DISPLAY=$display xprop -root >/dev/null 2>&1 && break
    sleep 0.05
done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

bus_address=""
if [ "${SESSION_BUS:-1}" != 0 ]; then
    command -v dbus-daemon >/dev/null || { echo "missing dbus-daemon (or set SESSION_BUS=0)" >&2; exit 1; }
    { read -r bus_address && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        { echo "the session bus did not start (or set SESSION_BUS=0)" >&2; exit 1; }
    echo "session bus: $bus_address"
else
    echo "no session bus"
fi

# A home with its own XDG folders; prints its path.
new_home() {
    local home
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
    chmod 700 "$home/runtime"
    echo "$home"
}

# Runs a program in a home; its process id goes to the variable `started`.
launch() {
    local home=$1
    shift
    env -i PATH="$PATH" DISPLAY="$display" ${bus_address:+DBUS_SESSION_BUS_ADDRESS="$bus_address"} \
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
    started=$!
}

# The first visible window of a process; waits for it (no more than 30 s).
visible_window() {
    local pid=$1 deadline=$((SECONDS + 30)) id
    while :; do
        if id=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || { echo "process $pid ended without a window" >&2; return 1; }
        [ $SECONDS -lt $deadline ] || { echo "no window from process $pid" >&2; return 1; }
    done
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Milliseconds from launch to the first mapped window; arguments after the program go to it.
time_start() {
    local home=$1 program=$2 t0 t1
    shift 2
    t0=$EPOCHREALTIME
    launch "$home" "$program" "$@"
    visible_window "$started" >/dev/null
    t1=$EPOCHREALTIME
    stop "$started"
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The home of later starts: one start in which the teacher signs in.
later_home=$(new_home)
launch "$later_home" "$create"
window=$(visible_window "$started")
DISPLAY=$display xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
DISPLAY=$display xdotool mousemove --window "$window" 100 56 click 1   # into the password box
DISPLAY=$display xdotool type --delay 20 rubyfox0
DISPLAY=$display xdotool key Return
for _ in $(seq 1200); do   # the first sign-in makes the ten hashes: seconds on a busy machine
    [ -f "$later_home/.local/share/Corvandel/CorvandelCreate/Zrc.dat" ] && break
    sleep 0.05
done
sleep 1   # the file types are registered after the first window shows
stop "$started"
if [ ! -f "$later_home/.local/share/Corvandel/CorvandelCreate/Zrc.dat" ]; then
    echo "the sign-in of the warm-up start did not create the password file" >&2
    exit 1
fi
warm_bare_home=$(new_home)
time_start "$warm_bare_home" "$bare" >/dev/null   # the bare window's later starts get a used home too

# A Text Match exercise of twelve pairs, as a pupil would double-click it.
exercise="$work/Animals.QXL"
{
    printf ' 12 \r\nMatch the animals.\r\n'
    for i in $(seq 12); do printf 'animal %s\r\n' "$i"; done
    for i in $(seq 12); do printf 'Tier %s\r\n' "$i"; done
    printf '\r\n1\r\n\r\n 0 \r\n'
} >"$exercise"

declare -A samples
for run in $(seq "$runs"); do
    samples[play_file_first]+="$(time_start "$(new_home)" "$play" "$exercise") "
    samples[demo_first]+="$(time_start "$(new_home)" "$demo") "
    samples[bare_first]+="$(time_start "$(new_home)" "$bare") "
    samples[create_first]+="$(time_start "$(new_home)" "$create") "
    samples[bare_later]+="$(time_start "$warm_bare_home" "$bare") "
    samples[create_later]+="$(time_start "$later_home" "$create") "
done

printf '%-26s %10s   %s\n' "case ($runs runs)" "median ms" "samples (ms)"
declare -A med
for key in bare_first create_first play_file_first demo_first bare_later create_later; do
    med[$key]=$(tr ' ' '\n' <<<"${samples[$key]}" | grep . | median)
    printf '%-26s %10s   %s\n' "$key" "${med[$key]}" "${samples[$key]}"
done
awk -v c="${med[create_first]}" -v b="${med[bare_first]}" 'BEGIN { printf "first start: CorvandelCreate / bare = %.2f\n", c / b }'
awk -v c="${med[create_later]}" -v b="${med[bare_later]}" 'BEGIN { printf "later start: CorvandelCreate / bare = %.2f\n", c / b }'
awk -v c="${med[play_file_first]}" -v b="${med[bare_first]}" 'BEGIN { printf "first start on a file: CorvandelPlay / bare = %.2f\n", c / b }'
awk -v c="${med[demo_first]}" -v b="${med[bare_first]}" 'BEGIN { printf "first start: CorvandelDemo / bare = %.2f\n", c / b }'
