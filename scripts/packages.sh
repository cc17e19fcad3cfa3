# The Debian packages the project needs, and a helper that installs the missing ones.
# Sourced by test.sh and demo.sh.

BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libsqlite3-dev libpq-dev
  unixodbc-dev tdsodbc
  fonts-liberation
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev
  postgresql
  poppler-utils
  # The .deb and its check: dpkg-shlibdeps and file for its dependencies, lintian, the man
  # page checks, systemd-analyze and systemd-sysusers, the menu entry's validator, and the
  # packages it recommends (so the check can see they exist).
  dpkg-dev file lintian man-db systemd desktop-file-utils xdg-utils
)

# Another apt (a second checkout building at the same time) holds the lock for a while: wait for it.
install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
