#!/usr/bin/env bash
# Installs what is missing, builds Zintra and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --target zintra
exec ./build/ui/zintra
