#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches the VST 3 SDK sources from Debian's vst3sdk source package on the
# machine's own Debian mirror, checks every tarball against its pinned sha256
# and unpacks them into a git-ignored cache. A second run finds the stamp and
# does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${SORVIK_CACHE:-$root/.cache}
sdk=$cache/vst3sdk
version=3.7.10.14+~4.13.3
stamp=$sdk/.sorvik-sdk-$version

[ -f "$stamp" ] && exit 0

# tarball suffix | folder inside the SDK | sha256
parts=(
  "orig.tar.gz||0c9fa7b578f8549d6ce6efeb427e9c7df8ca0e018bea13a523b78bb167663b81"
  "orig-base.tar.gz|base|b9eb5c1e57ca2ef6b2560dd0e13822dd5a51e437b8f5a6c421b099d621d2bffb"
  "orig-pluginterfaces.tar.gz|pluginterfaces|fd426c6b26ef93fdfdc8aef7e9b836c1bf43f25b8a1ef4c0642a41fb9250ab8a"
  "orig-public-sdk.tar.gz|public.sdk|ca1f70406b36f0763c799085c67deed5befc69514cc2b9cacb804512e95db335"
  "orig-cmake.tar.gz|cmake|f4699e910a67e585d7d177b2a48f6aa43706b3f073c8e454615f094484374349"
)

downloads=$cache/downloads
rm -rf "$sdk.partial"
mkdir -p "$sdk.partial"

for part in "${parts[@]}"; do
  IFS='|' read -r suffix folder sum <<<"$part"
  file=vst3sdk_$version.$suffix
  "$root/scripts/fetch-debian-source.sh" v/vst3sdk "$file" "$sum" "$downloads"
  mkdir -p "$sdk.partial/$folder"
  tar -xzf "$downloads/$file" --strip-components=1 -C "$sdk.partial/$folder"
done

rm -rf "$sdk"
mv "$sdk.partial" "$sdk"
touch "$stamp"
echo "fetch-sdk: VST 3 SDK $version ready in $sdk"
