#!/bin/sh
# Times orvandel-cli on a full table: generate 100,000 planets for 10,000 races, then
# convert the map to each save format. Usage: scripts/measure.sh [BUILD_DIR] (default: build).
# Uses the working folder the build assembles (appdir) and a temporary folder for the maps.
set -eu
BUILD=${1:-build}
APPDIR=$(cd "$BUILD/appdir" && pwd)
CLI="$APPDIR/orvandel-cli"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

run() {
    label=$1
    shift
    /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, %M KB" "$@"
}

run "generate 100000 planets, 10000 races" \
    "$CLI" --appdir "$APPDIR" generate --template Standard --size 5000 --races 10000 \
    --planets 100000 --to 1 big.mgn
# The turn-zero report needs a race line per race: give the generated map 10,000.
awk 'NR == 6 { $4 = 10000; print; for (r = 1; r <= 10000; r++)
               printf "\"Race%d\",\"pw%d\",\"race%d@example.org\",\"ALT\",\"ZIP\"\r\n", r, r, r
               next }
     { print }' ORS='\n' big.mgn > raced.mgn
run "convert to a native map file" "$CLI" --appdir "$APPDIR" convert --from 1 --to 1 raced.mgn copy.mgn
run "convert to an exchange set" "$CLI" --appdir "$APPDIR" convert --from 1 --to 2 raced.mgn copy.mkg
run "convert to a turn-zero report" "$CLI" --appdir "$APPDIR" convert --from 1 --to 3 raced.mgn copy.rep
run "info" "$CLI" --appdir "$APPDIR" info --from 1 raced.mgn >/dev/null
run "check" "$CLI" --appdir "$APPDIR" check --from 1 raced.mgn >/dev/null || true
