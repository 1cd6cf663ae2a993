#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing. Sourced by ./play and ./test.
set -euo pipefail

LW_PACKAGES=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libbullet-dev
             libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libgles-dev libegl-dev
             libstb-dev fonts-dejavu-core python3)
# The second compiler ./test builds with; its sanitizer runtimes come in libclang-rt.
LW_CLANG_PACKAGES=(clang libclang-rt-14-dev)

lw_missing_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    echo "${missing[@]:-}"
}

lw_install() {
    local missing
    missing=$(lw_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

lw_install "${LW_PACKAGES[@]}"
