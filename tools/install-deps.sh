#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the sample data need.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qttranslations5-l10n
  libqt5opengl5-dev libqt5svg5-dev qtmultimedia5-dev libqt5sql5-sqlite
  libqt5xml5 libqt5network5 libqt5printsupport5
  libsqlite3-dev zlib1g-dev libpng-dev libjpeg-dev libwebp-dev libtiff-dev
  libxml2-dev libglu1-mesa-dev libglew-dev libsdl2-dev
  p7zip-full sqlite3 libxml2-utils imagemagick webp libjpeg-turbo-progs pngcheck libtiff-tools
  xvfb xauth x11-xkb-utils libgl1-mesa-dri mesa-utils fonts-dejavu-core fontconfig
  python3 binutils openssl glslang-tools clang-format
  clang libclang-rt-dev libomp-dev
  gmt gmt-gshhg-low gmt-dcw ghostscript xdotool proj-bin
  python3-abydos
)
# Node only where npm is missing: the tests' reference libraries come from the npm registry.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Test oracles (tools/oracles/package.json), once.
oracles="$(dirname "$0")/oracles"
if [ ! -d "$oracles/node_modules/@mapbox/tilebelt" ] || [ ! -d "$oracles/node_modules/double-metaphone" ]; then
  npm install --prefix "$oracles" --no-audit --no-fund --silent >/dev/null
fi

# The sample edition's register source (tools/register/package-lock.json), once per lock file:
# generating the edition then needs no network.
register="$(dirname "$0")/register"
if [ ! -f "$register/node_modules/.package-lock.json" ] \
  || [ "$register/package-lock.json" -nt "$register/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$register" --no-audit --no-fund --silent >/dev/null
fi
