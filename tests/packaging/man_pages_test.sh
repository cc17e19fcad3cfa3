#!/usr/bin/env bash
# The man pages as built: groff finds nothing to warn about, the whatis line can be read,
# the version is the programs' own, and every option, job and command the programs' --help
# names and every exit status they give is on the page.
# Usage: man_pages_test.sh MAN_FOLDER ZOLPAYROLL ZOL_DBCONFIG
set -uo pipefail
man_folder=$1
zolpayroll=$2
dbconfig=$3
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# The page as a reader sees it, on one line per paragraph (no breaks, no hyphenation) and
# in plain ASCII, so a word is found whatever the layout.
rendered() {
    MANWIDTH=2000 man -E ascii -l "$1" 2>/dev/null | sed 's/.\x08//g'
}

# The words of a section of the rendered page (up to the next heading).
section() {
    awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name) ; next } inside' <<<"$1"
}

check_page() {
    local page=$1 program=$2 name
    name=$(basename "$page" .1)
    [ -f "$page" ] || { fail "$page was not built"; return; }

    local warnings
    warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name: groff warns: $warnings"
    local whatis
    whatis=$(lexgrog "$page") || fail "$name: lexgrog cannot read the NAME section"
    [[ $whatis == *"\"$name - "* ]] || fail "$name: whatis line is \"$whatis\""

    local text version
    text=$(rendered "$page")
    version=$("$program" --version) || fail "$name --version failed"
    [[ $(tail -n 3 <<<"$text") == *"zolpayroll ${version##* }"* ]] \
        || fail "$name: the page's footer does not carry the version \"$version\""

    # Every option of --help.
    local help option
    help=$("$program" --help) || fail "$name --help failed"
    for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
        grep -qe "$option" <<<"$text" || fail "$name: --help names $option, the page does not"
    done
    # Every job or command of the synopsis of --help.
    local word
    for word in $( (grep -oE "$name \[?[a-z]+" <<<"$help" | awk '{ print $2 }' | tr -d '['
                    grep -oE '^ +[A-Z] ' <<<"$help") | sort -u); do
        grep -qE "^ *$name \[?$word\b" <<<"$(section "$text" SYNOPSIS)" \
            || fail "$name: --help has the command $word, the page's synopsis does not"
    done
}

# An exit status a program gives must be one its page explains.
check_status() {
    local page=$1 expected=$2
    shift 2
    local status=0
    "$@" >/dev/null 2>&1 </dev/null || status=$?
    [ "$status" -eq "$expected" ] || fail "$* exited $status, not $expected"
    section "$(rendered "$page")" "EXIT STATUS" | grep -qE "^ +$status\b" \
        || fail "$(basename "$page"): EXIT STATUS does not explain $status (from: $*)"
}

check_page "$man_folder/zolpayroll.1" "$zolpayroll"
check_page "$man_folder/zol-dbconfig.1" "$dbconfig"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
# Each exit status, from a situation that gives it without a store.
while read -r page status command; do
    # shellcheck disable=SC2086
    check_status "$man_folder/$page" "$status" $command
done <<EOF
zolpayroll.1   0  $zolpayroll --version
zolpayroll.1   2  $zolpayroll E
zolpayroll.1   64 $zolpayroll --bogus
zol-dbconfig.1 0  $dbconfig --help
zol-dbconfig.1 1  $dbconfig check
zol-dbconfig.1 64 $dbconfig bogus
EOF
# Without a desktop session the window cannot open.
check_status "$man_folder/zolpayroll.1" 2 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$zolpayroll"
check_status "$man_folder/zol-dbconfig.1" 2 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$dbconfig" window

finish "man pages"
