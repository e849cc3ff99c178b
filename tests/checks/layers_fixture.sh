#!/usr/bin/env bash
# The layer check on a small tree with two wrong includes: it must fail and name exactly those.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out=$("$root/scripts/check-layers" --root "$root/tests/data/layers" 2>&1)
rc=$?
echo "$out"
fail() { echo "layers_fixture: $1" >&2; exit 1; }
[ "$rc" -eq 1 ] || fail "expected exit 1, got $rc"
grep -qx 'src/game/Spawn.cpp:3: game may not include ui/PanelManager.h (layers: .*)' <<<"$out" ||
  fail "game -> ui not reported at src/game/Spawn.cpp:3"
grep -qx 'src/analytics/Counter.cpp:2: analytics may not include ads/Banner.h (layers: .*)' <<<"$out" ||
  fail "analytics -> ads not reported at src/analytics/Counter.cpp:2"
[ "$(grep -c ' may not include ' <<<"$out")" -eq 2 ] || fail "expected exactly the two wrong includes"
echo "layers_fixture: ok"
