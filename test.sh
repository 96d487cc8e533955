#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build (core,
# resources and the windows on Qt's offscreen platform), then the core and resource tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer with the asserts on. A compiler
# warning fails either build. Each step's time is printed as it ends.
set -euo pipefail
cd "$(dirname "$0")"

step_start=$SECONDS
step() {
    echo "== $1: $((SECONDS - step_start)) s"
    step_start=$SECONDS
}

bash scripts/install-deps.sh
step "packages"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINTRA_WERROR=ON > /dev/null
cmake --build build
step "build"
ctest --test-dir build --output-on-failure -j2
step "tests"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINTRA_WERROR=ON \
    -DZINTRA_SANITIZE=ON -DZINTRA_GUI=OFF -DZINTRA_BENCH=OFF > /dev/null
cmake --build build-sanitize
step "sanitizer build"
ctest --test-dir build-sanitize --output-on-failure -j2
step "sanitizer tests"

# The Debian package, made from the normal build and checked.
cmake --build build --target package
bash scripts/check-package.sh build
step "package"
