#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only when one of them is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libgtest-dev googletest
  libxlsxwriter-dev unzip
  libzint-dev
  xvfb xauth
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Firebird server program for the login tests: installed without
# starting a service, which nothing here uses (the tests run a server of
# their own as the user; see tests/support/firebird-server).
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: firebird3.0-server (without its service)"
  policy=/usr/sbin/policy-rc.d
  made_policy=""
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 0755 "$policy"
    made_policy=1
    trap '$SUDO rm -f "$policy"' EXIT
  fi
  guards_before=$(pidof fbguard || true)
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password" | $SUDO debconf-set-selections
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends firebird3.0-server >/dev/null
  if [ -n "$made_policy" ]; then
    $SUDO rm -f "$policy"
    trap - EXIT
  fi
  if [ "$(pidof fbguard || true)" != "$guards_before" ]; then
    $SUDO /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  fi
  $SUDO update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now firebird3.0.service >/dev/null 2>&1 || true
  fi
fi
