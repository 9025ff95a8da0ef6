#!/usr/bin/env bash
# Installs the Debian packages Tapfall needs that this machine does not have yet.
# Asks nothing and installs nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  fonts-dejavu-core nlohmann-json3-dev libsqlite3-dev sqlite3 libcli11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libimgui-dev
  libnotify-dev
  xvfb xauth xdotool python3
)
# ./web also builds the browser version (Emscripten, with the node modules its
# optimizer reads) and tests it in headless Chromium.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
