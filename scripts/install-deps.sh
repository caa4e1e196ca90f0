#!/usr/bin/env bash
# Installs the build and test dependencies on Debian when they are missing; a second run
# costs only the checks.
set -euo pipefail

# parallel: GNU parallel, which a test runs recipes through in parts. libpcre2-dev: the regular
# expression library's UTF-8 build, which searches lines as they are stored.
packages=(cmake ninja-build g++ qt6-base-dev libpcre2-dev libgl-dev fonts-dejavu-core
    fonts-liberation parallel)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
