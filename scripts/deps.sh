#!/usr/bin/env bash
# Installs the Debian packages that are missing for one purpose.
#   scripts/deps.sh run    what building and starting the program needs
#   scripts/deps.sh test   that, plus what the whole test suite needs
set -euo pipefail

run_pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-image-formats-plugins
  libxdo-dev libx11-dev libcurl4-openssl-dev libidn2-dev libcli11-dev libwebp-dev
  libtomlplusplus-dev
  cmark-gfm  # the user's guide made from the README
  fonts-liberation
)
test_pkgs=(
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  xvfb openbox xdotool x11-utils xterm
  dbus-x11 at-spi2-core python3 python3-pyatspi
  python3-html5lib python3-tinycss2
  python3-jsonschema python3-junitparser  # readers of the JSON, SARIF and JUnit reports
  debian-faq m4-doc libjansson-doc maint-guide  # HTML manuals the reference difftest reads
  featherpad mousepad chromium
  dpkg-dev lintian desktop-file-utils appstream shellcheck bash-completion
)

case "${1:-run}" in
  run) want=("${run_pkgs[@]}") ;;
  test) want=("${run_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
