#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the Debian mirror this machine's apt configuration names (deb822
# sources first, then sources.list; never the security archive), without a
# trailing slash. The scripts that fetch Debian's source packages read it here,
# so no host name is ever written into the project. Fails when there is none.
set -euo pipefail
uri=$(grep -hE '^\s*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null \
      | awk '{print $2}' | grep -v -- '-security' | head -n 1 || true)
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  uri=$(grep -hE '^\s*deb\s' /etc/apt/sources.list \
        | sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?//' | awk '{print $1}' \
        | grep -v -- '-security' | head -n 1 || true)
fi
[ -n "$uri" ] || { echo "no Debian mirror found in the apt configuration" >&2; exit 1; }
echo "${uri%/}"
