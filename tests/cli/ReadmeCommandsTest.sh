#!/usr/bin/env bash
# The command-line examples of README.md run as they stand there: the game from the
# command line (generate, races, the turn-zero report, the exchange set) in a copy of the
# build's working folder, then the standard-output convert and the JSON of info on its map.
# Usage: ReadmeCommandsTest.sh BUILD_DIR README
set -euo pipefail
build=$1
readme=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The indented block of README that holds Needle, without its indentation.
block() {
  awk -v needle="$1" '/^    /{block = block substr($0, 5) "\n"; next}
    {if (index(block, needle)) exit; block = ""}
    END {if (index(block, needle)) printf "%s", block}' "$readme"
}

# The working folder as the build assembles it; the programs are linked, not copied.
app=$tmp/build/appdir
mkdir -p "$app/DLLs" "$app/Maps"
cp "$build/appdir/Define.lst" "$build/appdir/Orvandel.CFG" "$app/"
for f in orvandel-cli orvandel-cli-render.so; do ln -s "$build/appdir/$f" "$app/$f"; done
for f in "$build"/appdir/DLLs/*.dll; do ln -s "$f" "$app/DLLs/"; done

# races.txt: the example race of README, thirty times under thirty names and passwords.
race=$(block 'secret-password')
[ -n "$race" ] || fail "README has no example race"
for n in $(seq 1 30); do printf '%s\n' "$race" | sed "1,2s/\$/$n/"; done > "$app/races.txt"

game=$(block './orvandel-cli races')
[ -n "$game" ] || fail "README has no game from the command line"
(cd "$tmp" && HOME=$tmp bash -euo pipefail -c "$game") || fail "README's game fails"
for f in game.mgn cup.mgn cup.rep cup.mkg cup.map cup.map.defs; do
  [ -s "$app/$f" ] || fail "README's game made no $f"
done
grep -q 'Spring Cup' "$app/cup.mgn" || fail "cup.mgn lacks the game name"

# The one-file formats on standard input and output, and the JSON of info.
cp "$app/cup.mgn" "$app/x.mgn"
for needle in 'convert --from 1 --to 3 - -' 'info --json x.mgn'; do
  line=$(block "$needle")
  [ -n "$line" ] || fail "README has no example of $needle"
  (cd "$app" && PATH=$app:$PATH HOME=$tmp bash -euo pipefail -c "$line" > "$tmp/out") ||
    fail "README's $needle fails"
done
cmp -s "$app/x.rep" "$app/cup.rep" || fail "the report through standard output differs"
python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["races"] == 30' "$tmp/out" ||
  fail "info --json does not count the thirty races"
echo "README's command-line examples work"
