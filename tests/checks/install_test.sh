#!/usr/bin/env bash
# Installs a build into a fresh prefix and plays the first day from there, away from the source
# tree: the installed game must find its data in <prefix>/share/hamfall beside its bin/.
# Usage: install_test.sh BUILD_DIR [CMAKE]
set -uo pipefail
build="$1"
cmake="${2:-cmake}"
fail() { echo "install_test: $*" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/hamfall-install.XXXXXX") || fail "cannot make a temporary folder"
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)
prefix="$tmp/prefix"

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install failed"; }

for f in bin/hamfall share/hamfall/content/days.json share/hamfall/assets/pigs/clips.json \
  share/applications/hamfall.desktop share/icons/hicolor/scalable/apps/hamfall.svg; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
if command -v rsvg-convert >/dev/null; then
  for size in 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/hamfall.png" ] || fail "no ${size}x${size} icon"
  done
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/hamfall.desktop" || fail "the .desktop file is not valid"
fi

# Run from elsewhere with no hint of the source tree: only the installed data can be found.
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere" || fail "cannot enter $tmp/elsewhere"
env -u HAMFALL_ROOT HAMFALL_CACHE_DIR="$tmp/cache" "$prefix/bin/hamfall" --headless --autoplay --frames 4200 \
  --data-dir "$tmp/data" --dump-state "$tmp/d.json" >"$tmp/run.log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { tail -n 40 "$tmp/run.log"; fail "the installed game exited with $rc"; }
grep -qF "Game data from the installed folder $prefix/share/hamfall" "$tmp/run.log" ||
  { head -n 20 "$tmp/run.log"; fail "the log does not say the installed share folder was used"; }
[ -d "$tmp/cache" ] || fail "no cache folder made in HAMFALL_CACHE_DIR"

# A played first day: the day counter moved on and the day scored.
python3 - "$tmp/d.json" <<'PY' || fail "the dump does not show a played day"
import json, sys
gm = json.load(open(sys.argv[1]))["singletons"]["GameManager"]
print(f"install_test: after 4200 frames: dayCount {gm['dayCount']}, score {gm['score']}")
sys.exit(0 if gm["dayCount"] >= 1 and gm["score"] > 0 else 1)
PY
python3 - "$tmp/d.json" <<'PY' || fail "the autoplayer's record does not show day 1 won"
import json, sys
days = json.load(open(sys.argv[1]))["singletons"]["AutoPlayer"]["days"]
sys.exit(0 if days and days[0]["day"] == 1 and days[0]["ended"] and days[0]["won"] else 1)
PY
# The services emulator beside it reads the installed settings and data. Its parent is a
# process already gone, so it says where it reads from and ends by itself.
for f in bin/hamfall-services share/hamfall/services/mediation.json share/hamfall/services/remote_config.json \
  share/hamfall/content/services.json; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
( : ) &
gone=$!
wait "$gone"
env -u HAMFALL_ROOT timeout 20 "$prefix/bin/hamfall-services" --port 0 --parent-pid "$gone" >"$tmp/services.log" 2>&1 ||
  { cat "$tmp/services.log"; fail "the installed services emulator did not end by itself with exit code 0"; }
head -n 1 "$tmp/services.log" | grep -qE '^listening on http://127\.0\.0\.1:[0-9]+$' ||
  { cat "$tmp/services.log"; fail "the installed services emulator's first line is not its listening line"; }
grep -qF "settings from $prefix/share/hamfall/content/services.json" "$tmp/services.log" &&
  grep -qF "data from $prefix/share/hamfall/services" "$tmp/services.log" ||
  { cat "$tmp/services.log"; fail "the installed services emulator does not read the installed settings and data"; }
echo "install_test: ok"
