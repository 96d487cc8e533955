#!/bin/bash
# Makes the preset charts under data/charts/ with zintra-analyze: every preset, wild deuces too,
# three tiers each, at five coins. Run it after a change of the chart generator, then build again
# (the charts are embedded) and update the returns pinned in the tests.
#   scripts/make-charts.sh [path/to/zintra-analyze] [game-id ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/analyze/zintra-analyze}
shift || true
if [ $# -gt 0 ]; then
    games=("$@")
else
    mapfile -t games < <("$tool" games --bet 5 | grep -o '^[^ ].*([a-z0-9-]*)' \
        | sed 's/.*(\([a-z0-9-]*\))$/\1/')
fi
for game in "${games[@]}"; do
    for tier in beginner intermediate expert; do
        json=$("$tool" chart --game "$game" --tier "$tier" --generate --bet 5 --json 2>/dev/null)
        file=$root/data/charts/$game.$tier.chart
        {
            echo "# game: $game"
            echo "# tier: $tier, $(jq '.lines | length' <<<"$json") lines"
            echo "# return at five coins: $(jq -r .return_exact <<<"$json")" \
                "($(jq -r .return <<<"$json" | awk '{printf "%.6f", $1 * 100}') %)"
            jq -r '.lines[].text' <<<"$json"
        } >"$file"
        echo "$file"
    done
done
