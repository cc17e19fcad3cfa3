#!/usr/bin/env bash
# The bash completion of both programs: what it offers after a given command line, and that
# it offers every job, command and option the programs' --help names.
# Usage: completion_test.sh COMPLETION_FOLDER ZOLPAYROLL ZOL_DBCONFIG
set -uo pipefail
folder=$1
zolpayroll=$2
dbconfig=$3
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# shellcheck source=/dev/null
source "$folder/zolpayroll" || fail "cannot source the zolpayroll completion"
# shellcheck source=/dev/null
source "$folder/zol-dbconfig" || fail "cannot source the zol-dbconfig completion"

# What the completion offers for LINE, the word being completed last ("" for a new word),
# sorted and joined by blanks.
offered() {
    local line=$1
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local function
    function=$(complete -p "${COMP_WORDS[0]}" | awk '{ for (i = 1; i < NF; ++i) if ($i == "-F") print $(i + 1) }')
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/stores/store 1" "$work/stores/store2"
touch "$work/stores/notes.txt"
cd "$work/stores" || exit 1

check() {
    local line=$1 expected=$2 got
    got=$(offered "$line")
    [ "$got" = "$expected" ] || fail "after \"$line\": offered \"$got\", expected \"$expected\""
}
check "zolpayroll " "--help --version E I"
check "zolpayroll --v" "--version"
check "zolpayroll E " ""
check "zolpayroll e" ""
check "zol-dbconfig " "--help --version check demo set show window"
check "zol-dbconfig s" "set show"
check "zol-dbconfig show " ""
check "zol-dbconfig demo " "store 1 store2"
check "zol-dbconfig demo store2 " ""
check "zol-dbconfig set " "--ask-password --datapath --dbname --password-stdin --provider --server --user"
check "zol-dbconfig set --provider " "postgres sqlite sqloledb"
check "zol-dbconfig set --provider p" "postgres"
check "zol-dbconfig set --provider sqlite --server " "store 1 store2"
check "zol-dbconfig set --provider sqlite --server store2 --" "--ask-password --datapath --dbname --password-stdin --user"
check "zol-dbconfig set --ask-password --" "--datapath --dbname --provider --server --user"
check "zol-dbconfig set --password-stdin --dbname x --" "--datapath --provider --server --user"
check "zol-dbconfig set --user " ""

# Nothing the programs offer is missing from the completion.
all_offers() {
    local line offers=""
    for line in "$@"; do offers+=" $(offered "$line")"; done
    echo "$offers "
}
zolpayroll_offers=$(all_offers "zolpayroll ")
for word in $("$zolpayroll" --help | grep -oE -- '(^| )(--[a-z][a-z-]*|E|I)( |$)' | sort -u); do
    [[ $zolpayroll_offers == *" $word "* ]] || fail "zolpayroll --help names $word, the completion does not offer it"
done
dbconfig_help=$("$dbconfig" --help)
commands=$(all_offers "zol-dbconfig ")
for word in $(grep -oE '(usage:|^) +zol-dbconfig \[?[a-z-]+' <<<"$dbconfig_help" | awk '{ print $NF }' | tr -d '[' | sort -u); do
    [[ $commands == *" $word "* ]] || fail "zol-dbconfig --help has the command $word, the completion does not offer it"
done
for option in --help --version; do
    [[ $commands == *" $option "* ]] || fail "zol-dbconfig: the completion does not offer $option"
done
set_options=$(all_offers "zol-dbconfig set ")
for option in $(grep -A3 'zol-dbconfig set' <<<"$dbconfig_help" | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    [[ $set_options == *" $option "* ]] || fail "zol-dbconfig set takes $option, the completion does not offer it"
done
providers=$(all_offers "zol-dbconfig set --provider ")
for provider in $(grep -oE -- '--provider [a-z|]+' <<<"$dbconfig_help" | cut -d' ' -f2 | tr '|' ' '); do
    [[ $providers == *" $provider "* ]] || fail "zol-dbconfig set --provider takes $provider, the completion does not offer it"
done

finish "completion"
