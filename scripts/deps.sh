# Debian packages the game needs to build and run. Sourced by scripts/play and scripts/test.
# As root, whatever is missing is installed with apt-get; otherwise the exact command is printed.

TILELINK_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
)
# dpkg-dev: dpkg-shlibdeps, with which the package test's scripts/package works out Depends.
TILELINK_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev)

tilelink_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}
