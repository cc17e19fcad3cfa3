# What the package checks share: count failures, say each at once, and end with the count.
# Sourced by the *_test.sh scripts of this folder.
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Ends the check: exit 1 after any failure, else says WHAT is OK.
finish() {
    [ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
    echo "$1 OK"
    exit 0
}
