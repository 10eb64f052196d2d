#!/usr/bin/env bash
# Installs the built programs into an empty prefix that is not on PATH and checks the tree as a
# desktop sees it: bin/ holds the programs alone, the media module and the demo course lie in
# their own folders, the desktop entries, the AppStream file and the MIME package are valid and
# their icons are there, each entry starts its program by its full path, the desktop's own tool
# opens an exercise in the installed player, and each installed program starts headless and
# shows its first window.
# Usage: check_install.sh <build folder> <library folder, e.g. lib> <program>...
set -euo pipefail
build=$1
libdir=$2
shift 2
programs=("$@")

work=$(mktemp -d)
started=""
session=""
cleanup() {
    if [ -n "$started" ]; then
        kill "$started" 2>/dev/null || true
        wait "$started" 2>/dev/null || true
    fi
    if [ -n "$session" ]; then
        kill -- "-$session" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A blank in the prefix makes the entries quote their programs.
prefix="$work/install prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# The layout.
[ "$(ls "$prefix" | tr '\n' ' ')" = "$(printf '%s\n' bin "${libdir%%/*}" share | sort -u | tr '\n' ' ')" ] ||
    fail "the prefix holds $(ls "$prefix" | tr '\n' ' ')"
[ "$(ls "$prefix/bin")" = "$(printf '%s\n' "${programs[@]}" | sort)" ] ||
    fail "bin/ holds $(ls "$prefix/bin" | tr '\n' ' ')instead of the programs alone"
[ -f "$prefix/$libdir/corvandel/corvandel_media.so" ] || fail "no media module in $libdir/corvandel"
if printf '%s\n' "${programs[@]}" | grep -qx CorvandelDemo; then
    [ -d "$share/corvandel/Exercises" ] || fail "no demo course in share/corvandel"
fi

# An icon of the theme: scalable and at every usual size.
check_icon() {
    local context=$1 name=$2 size
    [ -f "$share/icons/hicolor/scalable/$context/$name.svg" ] || fail "no scalable icon $name"
    for size in 16 22 24 32 48 64 128 256; do
        [ -f "$share/icons/hicolor/${size}x${size}/$context/$name.png" ] || fail "no $size pixel icon $name"
    done
}

# One valid desktop entry with its icon per program.
[ "$(ls "$share/applications" | grep -c '\.desktop$')" -eq ${#programs[@]} ] || fail "not one desktop entry per program"
for program in "${programs[@]}"; do
    entry=$share/applications/corvandel-$(tr '[:upper:]' '[:lower:]' <<<"${program#Corvandel}").desktop
    [ -f "$entry" ] || fail "no desktop entry for $program"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$entry is not valid: $out"
    grep -qxF -e "Exec=\"$prefix/bin/$program\"" -e "Exec=\"$prefix/bin/$program\" %f" "$entry" ||
        fail "$entry does not start $prefix/bin/$program"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -n "$icon" ] || fail "$entry names no icon"
    check_icon apps "$icon"
done

# The desktop's indexes of the file types and of the entries that open them are made.
[ -f "$share/mime/mime.cache" ] || fail "no MIME database made"
grep -q "^application/x-corvandel-qxl=.*corvandel-play\.desktop;" "$share/applications/mimeinfo.cache" ||
    fail "the index of entries has not the player opening exercises"

# Staged in DESTDIR for another prefix, the entries name the programs where that prefix puts
# them; the indexes are left to the package.
DESTDIR=$work/stage cmake --install "$build" --prefix /opt/corvandel >/dev/null
entry=$work/stage/opt/corvandel/share/applications/corvandel-play.desktop
grep -qxF "Exec=/opt/corvandel/bin/CorvandelPlay %f" "$entry" || fail "the staged entry starts $(grep ^Exec= "$entry")"
out=$(desktop-file-validate "$entry" 2>&1) || fail "$entry is not valid: $out"
[ ! -e "$work/stage/opt/corvandel/share/applications/mimeinfo.cache" ] || fail "a staged install made an index"
rm -rf "$work/stage"

for metainfo in "$share"/metainfo/*.metainfo.xml; do
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "$metainfo is not valid: $out"
done

# The MIME package: the database is made from it, it declares every type the player's entry
# opens, and each type's icon is in the theme.
package=$share/mime/packages/corvandel-play.xml
[ -f "$package" ] || fail "no MIME package"
out=$(update-mime-database "$share/mime" 2>&1) || fail "no MIME database made: $out"
for type in $(sed -n 's/^MimeType=//p' "$share/applications/corvandel-play.desktop" | tr ';' ' '); do
    [ -f "$share/mime/$type.xml" ] || fail "the MIME package declares no $type"
done
for icon in $(sed -n 's/.*<icon name="\([^"]*\)".*/\1/p' "$package" | sort -u); do
    check_icon mimetypes "$icon"
done
[ "$(grep -c '<icon name=' "$package")" -eq "$(grep -c '<mime-type ' "$package")" ] || fail "a file type without icon"

# Starts an installed program headless in a home of its own; its process id goes to `started`.
home=$work/home
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
in_home=(env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen GIO_USE_VFS=local)
start() {
    local data_dirs=$1
    shift
    "${in_home[@]}" XDG_DATA_DIRS="$data_dirs" "$@" >"$work/output" 2>&1 &
    started=$!
}
stop() {
    kill "$started" 2>/dev/null || fail "$1 ended by itself: $(cat "$work/output")"
    wait "$started" 2>/dev/null || true
    started=""
}
# Waits until a condition holds while the program runs (a safety net of 60 seconds).
await() {
    local what=$1 deadline=$((SECONDS + 60))
    shift
    until "$@"; do
        kill -0 "$started" 2>/dev/null || fail "$what: the program ended: $(cat "$work/output")"
        [ $SECONDS -lt $deadline ] || fail "$what: not within a minute"
        sleep 0.1
    done
}
user_entry=$home/.local/share/applications/corvandel-play.desktop
user_package=$home/.local/share/mime/packages/corvandel-play.xml

# Runs an index tool until one run of its own completes: the program's detached run of the same
# tool may be writing the same folder at that moment.
index() {
    local try
    for try in $(seq 50); do
        "$@" >/dev/null 2>&1 && return
        sleep 0.1
    done
    fail "$* does not complete"
}
# Opens an exercise as a double-click does, the desktop reading the system data folders $2:
# through GIO's tool (the desktops built on it) and through xdg-open with no desktop named (its
# own reading of the entries, as under openbox or i3), or through the openers named in $3. The
# program it starts, in a session of its own, must be $1.
exercise="$work/unit 1.QXL"
printf 'an exercise\r\n' >"$exercise"
opens_in() {
    local player=$1 data_dirs=$2 openers=${3:-gio xdg-open} opener deadline pid found
    player=$(readlink -f "$player")
    # The user's indexes as the program's detached refresh leaves them.
    if [ -d "$home/.local/share/mime/packages" ]; then
        index update-mime-database "$home/.local/share/mime"
    fi
    if [ -d "$home/.local/share/applications" ]; then
        index update-desktop-database "$home/.local/share/applications"
    fi
    for opener in $openers; do
        deadline=$((SECONDS + 60))
        found=""
        case $opener in
            gio) "${in_home[@]}" XDG_DATA_DIRS="$data_dirs" setsid gio open "$exercise" >"$work/output" 2>&1 &
                session=$!
                wait "$session" || fail "gio opens no program for an exercise: $(cat "$work/output")" ;;
            # xdg-open asks for a display before it looks at the file types; it waits for the
            # program it starts.
            xdg-open) "${in_home[@]}" XDG_DATA_DIRS="$data_dirs" DISPLAY=:99 setsid xdg-open "$exercise" \
                    >"$work/output" 2>&1 &
                session=$! ;;
        esac
        until [ -n "$found" ]; do
            for pid in $(pgrep -s "$session" || true); do
                if [ "$(readlink "/proc/$pid/exe" || true)" = "$player" ]; then
                    found=$pid
                fi
            done
            if [ -z "$found" ] && [ "$opener" = xdg-open ] && ! kill -0 "$session" 2>/dev/null; then
                wait "$session" || true
                fail "xdg-open opens no $player for an exercise: $(cat "$work/output")"
            fi
            [ $SECONDS -lt $deadline ] || fail "$opener opened an exercise, but $player is not running"
            [ -n "$found" ] || sleep 0.1
        done
        kill -- "-$session" 2>/dev/null || true
        wait "$session" 2>/dev/null || true
        session=""
    done
}

# Installed where the desktop does not look, the authoring program registers the player for
# the user once its first window shows.
start /usr/share "$prefix/bin/CorvandelCreate"
await "CorvandelCreate registers the player" test -f "$user_entry" -a -f "$user_package"
stop CorvandelCreate
grep -qxF "Exec=\"$prefix/bin/CorvandelPlay\" %f" "$user_entry" || fail "the user's entry opens another player"
# (xdg-open takes no program named in quotes: a folder with a blank is for GIO's desktops.)
opens_in "$prefix/bin/CorvandelPlay" /usr/share gio

# A tree moved elsewhere holds entries that start the programs where it was installed: the
# moved player keeps a per-user entry, one that starts it.
moved="$work/moved tree"
cp -a "$prefix" "$moved"
registered_or_gone() { grep -qsF "$1" "$user_entry" || [ ! -e "$user_entry" ]; }
start "$moved/share:/usr/share" "$moved/bin/CorvandelPlay"
await "the moved CorvandelPlay registers the player" registered_or_gone "$moved/bin/CorvandelPlay"
stop CorvandelPlay
grep -qxF "Exec=\"$moved/bin/CorvandelPlay\" %f" "$user_entry" || fail "the moved player took the user's entry away"
opens_in "$moved/bin/CorvandelPlay" "$moved/share:/usr/share" gio
rm -rf "$moved"

# An installed entry the desktop cannot use does not serve the player: the user's working
# entry and file types, which the tree's authoring program registered, stay. Two such trees:
# one staged (DESTDIR) and then copied into place, without the desktop's indexes, and one in a
# folder whose name holds a '%', which the desktop does not find the program by.
keeps_users_entry() {
    local tree=$1 inode named="$1/bin/CorvandelPlay"
    # A player in a folder holding a '%' is started through a link in the user's data folder.
    [[ $tree != *%* ]] || named=$home/.local/share/corvandel/CorvandelPlay
    start /usr/share "$tree/bin/CorvandelCreate"
    await "CorvandelCreate of $tree registers the player" grep -qsF "$named" "$user_entry"
    stop CorvandelCreate
    opens_in "$tree/bin/CorvandelPlay" /usr/share
    inode=$(stat -c %i "$user_entry")
    rewritten_or_gone() { [ ! -e "$user_entry" ] || [ "$(stat -c %i "$user_entry")" != "$inode" ]; }
    start "$tree/share:/usr/share" "$tree/bin/CorvandelPlay"
    await "CorvandelPlay of $tree registers the player" rewritten_or_gone
    stop CorvandelPlay
    [ -f "$user_entry" ] && [ -f "$user_package" ] || fail "the player of $tree took the user's entry away"
    grep -qsxF "Exec=$named %f" "$user_entry" || fail "the user's entry opens another player: $(grep ^Exec= "$user_entry")"
    [ "$(readlink -f "$named")" = "$(readlink -f "$tree/bin/CorvandelPlay")" ] || fail "$named is not the player of $tree"
    opens_in "$tree/bin/CorvandelPlay" "$tree/share:/usr/share"
}
staged="$work/staged"
DESTDIR=$work/stage cmake --install "$build" --prefix "$staged" >/dev/null
mv "$work/stage$staged" "$staged"
rm -rf "$work/stage"
[ ! -e "$staged/share/mime/mime.cache" ] || fail "a staged install made a MIME database"
keeps_users_entry "$staged"
rm -rf "$staged"
percent="$work/corvandel%1"
cmake --install "$build" --prefix "$percent" >/dev/null
entry=$percent/share/applications/corvandel-play.desktop
grep -qxF "Exec=env ${percent//%/%%}/bin/CorvandelPlay %f" "$entry" || fail "the entry in $percent starts $(grep ^Exec= "$entry")"
out=$(desktop-file-validate "$entry" 2>&1) || fail "$entry is not valid: $out"
keeps_users_entry "$percent"
# Its installed entry is one GIO takes and starts the player by.
mv "$user_entry" "$work/users-entry"
opens_in "$percent/bin/CorvandelPlay" "$percent/share:/usr/share" gio
mv "$work/users-entry" "$user_entry"
rm -rf "$percent"

# Where the desktop reads the installed entry, which starts the player, the player takes the
# user's copies away once its first window shows: they would hide the installed ones.
start "$share:/usr/share" "$prefix/bin/CorvandelPlay"
await "CorvandelPlay leaves the installed entry alone" test ! -e "$user_entry" -a ! -e "$user_package"
stop CorvandelPlay
[ -f "$share/applications/corvandel-play.desktop" ] || fail "the installed entry went"
opens_in "$prefix/bin/CorvandelPlay" "$share:/usr/share" gio
# The same in a folder whose name needs no quotes, for both openers.
plain=$work/plain
cmake --install "$build" --prefix "$plain" >/dev/null
grep -qxF "Exec=$plain/bin/CorvandelPlay %f" "$plain/share/applications/corvandel-play.desktop" ||
    fail "the entry in $plain starts $(grep ^Exec= "$plain/share/applications/corvandel-play.desktop")"
start /usr/share "$plain/bin/CorvandelCreate"
await "CorvandelCreate of $plain registers the player" grep -qsxF "Exec=$plain/bin/CorvandelPlay %f" "$user_entry"
stop CorvandelCreate
opens_in "$plain/bin/CorvandelPlay" /usr/share
start "$plain/share:/usr/share" "$plain/bin/CorvandelPlay"
await "CorvandelPlay of $plain leaves the installed entry alone" test ! -e "$user_entry" -a ! -e "$user_package"
stop CorvandelPlay
opens_in "$plain/bin/CorvandelPlay" "$plain/share:/usr/share"
rm -rf "$plain"

# The demo shows its course's index and waits for a click: it is still running a moment later.
if printf '%s\n' "${programs[@]}" | grep -qx CorvandelDemo; then
    start /usr/share "$prefix/bin/CorvandelDemo"
    sleep 2
    stop CorvandelDemo
fi
echo "installed and started: ${programs[*]}"
