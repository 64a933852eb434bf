#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the shell needs, or only
# the packages named as arguments. Quick when all are present: apt-get runs only for missing packages.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libsecret-1-dev libcurl4-openssl-dev libssl-dev
  nlohmann-json3-dev libbrotli-dev libicu-dev brotli
  libgtest-dev libgmock-dev libbenchmark-dev
  # run and test
  xvfb xauth gnome-keyring libsecret-tools openbox imagemagick openssl x11-utils
  python3 nodejs iproute2 util-linux dbus libxtst6
  curl ca-certificates
)
[ $# -eq 0 ] || packages=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
