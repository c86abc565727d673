#!/bin/sh
# Installs, from Debian's packages, what building and testing TAXELIA-22 needs and a fresh
# machine may lack. Does nothing when everything is already there.
set -e
need=""
for pkg in cmake g++ make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev python3-dbfread python3-dbf tmux; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need="$need $pkg"
done
[ -z "$need" ] && exit 0
echo "installing:$need"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq $need
