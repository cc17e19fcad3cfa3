#!/usr/bin/env bash
# Builds the .deb from the build folder and checks it as an administrator meets it: its
# control data and file list, lintian, and an unpacked copy in a throwaway root where the
# installed programs run the nightly jobs on a demo store, the systemd units pass
# systemd-analyze, the system user is made and the menu entry is valid.
# Usage: deb_test.sh BUILD_FOLDER VERSION
set -uo pipefail
build=$(cd "$1" && pwd)
version=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian systemd-analyze systemd-sysusers desktop-file-validate man readelf; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (./test.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package, made in a folder of its own so a parallel build is never disturbed.
if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not make the package"
    finish "package"
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made ${#debs[@]} packages: ${debs[*]}"; finish "package"; }
deb=${debs[0]}
echo "built $(basename "$deb")"
[ "$(basename "$deb")" = "zolpayroll_${version}_$(dpkg --print-architecture).deb" ] \
    || fail "the package file is $(basename "$deb")"

# --- Control data ---------------------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zolpayroll ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", the programs say $version"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "the description has no long text: $description"
[[ $(field Maintainer) == *"<"*"@"*">" ]] || fail "Maintainer \"$(field Maintainer)\" has no address"

# The packages a relation names, one a line, without versions or alternatives.
names() { tr ',|' '\n\n' <<<"$1" | sed 's/(.*)//; s/[[:space:]]//g' | sed '/^$/d'; }
depends=$(names "$(field Depends)")
recommends=$(names "$(field Recommends)")
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6sql6-sqlite qt6-qpa-plugins; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
for package in libqt6sql6-psql libqt6sql6-odbc tdsodbc; do
    grep -qx "$package" <<<"$recommends" || fail "Recommends lacks $package: $(field Recommends)"
done
# Nothing that only the build needs: headers, compilers, build tools, the test frameworks.
if grep -E -e '-dev$' -e '^(cmake|ninja-build|g\+\+|gcc|pkg-config|googletest|libgtest|libgmock|postgresql|poppler-utils)' <<<"$depends
$recommends"; then
    fail "the package depends on build-only packages (above)"
fi
# Every named package exists on this Debian: it is installed here (the build installs them).
for package in $depends $recommends; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || fail "$package (Depends or Recommends) is not a package installed here"
done

# --- Files ------------------------------------------------------------------------------
dpkg-deb --contents "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' "$work/contents" | sort -k3)
expected="-rwxr-xr-x root/root ./usr/bin/zol-dbconfig
-rwxr-xr-x root/root ./usr/bin/zolpayroll
-rw-r--r-- root/root ./usr/lib/sysusers.d/zolpayroll.conf
-rw-r--r-- root/root ./usr/share/applications/zolpayroll.desktop
-rw-r--r-- root/root ./usr/share/bash-completion/completions/zol-dbconfig
-rw-r--r-- root/root ./usr/share/bash-completion/completions/zolpayroll
-rw-r--r-- root/root ./usr/share/doc/zolpayroll/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/zolpayroll/copyright
-rw-r--r-- root/root ./usr/share/doc/zolpayroll/examples/systemd/zolpayroll-export@.service
-rw-r--r-- root/root ./usr/share/doc/zolpayroll/examples/systemd/zolpayroll-export@.timer
-rw-r--r-- root/root ./usr/share/doc/zolpayroll/examples/systemd/zolpayroll-import@.service
-rw-r--r-- root/root ./usr/share/doc/zolpayroll/examples/systemd/zolpayroll-import@.timer
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/zolpayroll.svg
-rw-r--r-- root/root ./usr/share/man/man1/zol-dbconfig.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/zolpayroll.1.gz"
if [ "$files" != "$expected" ]; then
    fail "the package's files differ from the expected list (< expected, > in the package):"
    diff <(echo "$expected") <(echo "$files") >&2
fi
# The changelog's latest entry is this version.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/zolpayroll/changelog.gz | gzip -dc >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
[ "$changelog_version" = "$version" ] || fail "the changelog's latest entry is $changelog_version, not $version"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx './postinst' || fail "the package has no postinst"

# --- lintian ----------------------------------------------------------------------------
# Errors fail; warnings are shown for the record.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
[ -s "$work/lintian.log" ] && sed 's/^/lintian: /' "$work/lintian.log"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors (exit $lintian_status)"

# --- The unpacked package ---------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; finish "package"; }
bin=$root/usr/bin
for program in zolpayroll zol-dbconfig; do
    [ "$("$bin/$program" --version)" = "$program $version" ] \
        || fail "$program --version says \"$("$bin/$program" --version)\", not \"$program $version\""
    # Installed programs find their libraries where the system keeps them, never in the build.
    if readelf -d "$bin/$program" | grep -E 'RPATH|RUNPATH'; then fail "$program carries a library path"; fi
done

# The nightly jobs on a demo store, from the installed programs only, as a scheduler runs
# them: no display, a store of its own.
store=$work/store
export XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/home/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
run_job() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/job.log" 2>&1 </dev/null || status=$?
    [ "$status" -eq 0 ] || { sed 's/^/  /' "$work/job.log" >&2; fail "$* exited $status"; }
}
run_job "$bin/zol-dbconfig" demo "$store"
run_job "$bin/zolpayroll" I
grep -q "accounts added: *1$" "$work/job.log" || fail "zolpayroll I did not add the demo store's new employee"
run_job "$bin/zolpayroll" E
[ -s "$store/export/Deductions.csv" ] || fail "zolpayroll E wrote no export file"
[ -s "$store/PayRoll.log" ] || fail "zolpayroll E wrote no run log"
compgen -G "$store/export/Payroll Deductions *.pdf" >/dev/null || fail "zolpayroll E saved no report"

# The man pages, as man finds them in the installed tree.
for page in zolpayroll zol-dbconfig; do
    warnings=$(MANPATH=$root/usr/share/man man --warnings -E UTF-8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
    MANPATH=$root/usr/share/man MANWIDTH=200 man -E ascii "$page" 2>/dev/null | head -n 1 | grep -q . \
        || fail "man does not find $page in the package"
done

# The units, copied where the administrator puts them, for two stores (one with a blank in
# its folder name), next to this system's own units.
mkdir -p "$root/etc/systemd/system" "$root/lib/systemd"
cp "$root"/usr/share/doc/zolpayroll/examples/systemd/* "$root/etc/systemd/system/"
cp -a /lib/systemd/system "$root/lib/systemd/"
units=()
for folder in /srv/zol/store1/config "/srv/zol/store 2/config"; do
    instance=$(systemd-escape --path "$folder")
    for job in export import; do
        units+=("zolpayroll-$job@$instance.service" "zolpayroll-$job@$instance.timer")
    done
done
verify=$(MANPATH=$root/usr/share/man systemd-analyze verify --root="$root" "${units[@]}" 2>&1)
verify_status=$?
[ "$verify_status" -eq 0 ] && [ -z "$verify" ] || fail "systemd-analyze verify (exit $verify_status): $verify"
# The service runs the job of its name, as the unprivileged user the package makes.
for job in export import; do
    service=$root/etc/systemd/system/zolpayroll-$job@.service
    letter=$([ $job = export ] && echo E || echo I)
    grep -qx "ExecStart=zolpayroll $letter" "$service" || fail "zolpayroll-$job@.service does not run zolpayroll $letter"
    grep -qx "User=zolpayroll" "$service" || fail "zolpayroll-$job@.service does not run as zolpayroll"
done
: >"$root/etc/passwd"
: >"$root/etc/group"
systemd-sysusers --root="$root" >/dev/null 2>&1 || fail "systemd-sysusers cannot read the package's user"
user=$(grep '^zolpayroll:' "$root/etc/passwd")
[ -n "$user" ] || fail "systemd-sysusers made no zolpayroll user"
uid=$(cut -d: -f3 <<<"$user")
[ -n "$uid" ] && [ "$uid" -gt 0 ] && [ "$uid" -lt 1000 ] || fail "the zolpayroll user is no system user: $user"
[[ $user == *:/usr/sbin/nologin ]] || fail "the zolpayroll user can log in: $user"

# The menu entry: valid, under Office, starting the installed program with the installed icon.
desktop=$root/usr/share/applications/zolpayroll.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects zolpayroll.desktop"
grep -qE '^Categories=(.*;)?Office;' "$desktop" || fail "zolpayroll.desktop is not under Office"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$bin/$exec_program" ] || fail "zolpayroll.desktop starts \"$exec_program\", which the package does not install"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "zolpayroll.desktop names the icon \"$icon\", which the package does not install"

finish "package"
