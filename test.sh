#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build (core,
# resources and the windows on Qt's offscreen platform), then the core and resource tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer with the asserts on. A compiler
# warning fails either build. Each step's time is printed as it ends; the tests run shuffled.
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
# Every test program runs its tests in a shuffled order, so that a test that needs another to
# run first shows up. The seed is printed; ZINTRA_TEST_SEED=N ./test.sh repeats an order.
seed=${ZINTRA_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
echo "== tests shuffled with seed $seed (ZINTRA_TEST_SEED=$seed ./test.sh repeats the order)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINTRA_WERROR=ON > /dev/null
cmake --build build
step "build"
ctest --test-dir build --output-on-failure -j2
step "tests"

# The checking build also compiles the benchmarks, so that they stay buildable; it never runs them.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINTRA_WERROR=ON \
    -DZINTRA_SANITIZE=ON -DZINTRA_GUI=OFF -DZINTRA_BENCH=ON > /dev/null
cmake --build build-sanitize --target all benchmarks
step "sanitizer build"
ctest --test-dir build-sanitize --output-on-failure -j2
step "sanitizer tests"

# The Debian package, made from the normal build and checked.
cmake --build build --target package
bash scripts/check-package.sh build
step "package"
