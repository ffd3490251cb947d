#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches one file of a Debian source package into a folder, from the mirror
# this machine's apt configuration names (deb822 sources first, then
# sources.list; never the security archive), so that no host name is ever
# written into the project, and checks it against its pinned sha256. A file
# already there with the right sum is kept; a mismatch fails and keeps nothing.
#   scripts/fetch-debian-source.sh POOL_FOLDER FILE SHA256 DOWNLOADS
#   (POOL_FOLDER below pool/main, e.g. v/vst3sdk)
set -euo pipefail
folder=${1:?pool folder} file=${2:?file} sum=${3:?sha256} downloads=${4:?download folder}

mirror() {
  local uri
  uri=$(grep -hE '^\s*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null \
        | awk '{print $2}' | grep -v -- '-security' | head -n 1 || true)
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(grep -hE '^\s*deb\s' /etc/apt/sources.list \
          | sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?//' | awk '{print $1}' \
          | grep -v -- '-security' | head -n 1 || true)
  fi
  [ -n "$uri" ] || { echo "no Debian mirror found in the apt configuration" >&2; exit 1; }
  echo "${uri%/}"
}

mkdir -p "$downloads"
target=$downloads/$file
if ! echo "$sum  $target" | sha256sum -c --status 2>/dev/null; then
  echo "downloading $file"
  curl -fsSL --retry 3 -o "$target.tmp" "$(mirror)/pool/main/$folder/${file//+/%2B}"
  mv "$target.tmp" "$target"
fi
if ! echo "$sum  $target" | sha256sum -c --status; then
  echo "checksum mismatch for $file (expected $sum); refusing to use it" >&2
  rm -f "$target"
  exit 1
fi
