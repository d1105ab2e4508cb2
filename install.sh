#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the headless run need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build pkg-config g++ clang clang-format lld libclang-rt-14-dev
  libsdl2-dev libbox2d-dev liblodepng-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev liblz4-dev xvfb xauth x11-apps netpbm python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  # Quietly: a fresh machine installs about a hundred packages, whose lines would bury the rest of
  # a CI log; a failure still shows apt's own error.
  $sudo_cmd apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}" >/dev/null
fi
