#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing, as root or through sudo.
# Where neither is at hand, or sudo refuses, it names what is missing and the command that
# installs it, and fails, so that the build never starts without them.
set -euo pipefail
missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
((${#missing[@]})) || exit 0

# Runs the package manager through the given prefix (nothing, or sudo).
apt_install() {
  "$@" apt-get update -q &&
    "$@" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [ "$(id -u)" -eq 0 ]; then
  apt_install
elif ! command -v sudo >/dev/null || ! apt_install sudo; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run this command again:" >&2
  echo "    su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
  exit 1
fi
