#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, fetches the
# VST 3 SDK and cross-builds libsndfile for mingw-w64. Each step is skipped
# when its result is already in place.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(
  cmake g++ ninja-build pkg-config
  googletest libgtest-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev valgrind
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xauth fonts-liberation fonts-droid-fallback
  libcairo2-dev libpango1.0-dev libsndfile1-dev libexpat1-dev imagemagick
  libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev
  libgtkmm-3.0-dev
  zip
  nsis dpkg-dev lintian sndfile-programs
  curl patch xz-utils
  nodejs chromium poppler-utils qpdf
  dpf-source
  qtractor ardour jackd2 libjack-jackd2-dev libasound2-dev x11-utils x11-apps
  locales
  dbus libdbus-1-dev at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # jackd2 asks whether to give its users real-time priority; the tests run
  # JACK on its dummy backend and need none.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${as_root[@]}" debconf-set-selections
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# A decimal-comma locale for the test of value texts in a host that sets
# one. Through /etc/locale.gen, so that a later locale-gen keeps it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "bootstrap: generating the de_DE.UTF-8 locale"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >/dev/null
fi

"$here/fetch-sdk.sh"
"$here/build-mingw-sndfile.sh"
