#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts both programs from another folder
# with a fresh HOME, as a new user of an installed package would.
set -euo pipefail
build=$1
cmake=$2
example=$3 # the example plug-in's source, built against the installed SDK only
readme=$4  # README.md, whose plug-in recipe is run as it stands
tmp=$(mktemp -d)
trap '[ -z "${gui:-}" ] || kill "$gui" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
p=$tmp/prefix
for f in bin/orvandel bin/orvandel-cli lib/orvandel/Internal.dll \
  lib/orvandel/cli/orvandel-cli-render.so share/orvandel/Define.lst \
  share/orvandel/Orvandel.CFG share/applications/org.orvandel.Orvandel.desktop \
  share/icons/hicolor/scalable/apps/org.orvandel.Orvandel.svg \
  share/mime/packages/org.orvandel.Orvandel.xml share/metainfo/org.orvandel.Orvandel.metainfo.xml \
  share/man/man1/orvandel.1.gz share/man/man1/orvandel-cli.1.gz \
  share/bash-completion/completions/orvandel-cli share/zsh/vendor-completions/_orvandel-cli \
  share/fish/vendor_completions.d/orvandel-cli.fish \
  include/orvandel/OrvandelGenerator.h share/pkgconfig/orvandel-generator.pc; do
  [ -e "$p/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$p/share/applications/org.orvandel.Orvandel.desktop"
grep -qx 'StartupWMClass=Orvandel' "$p/share/applications/org.orvandel.Orvandel.desktop" ||
  fail "the desktop entry names no StartupWMClass"
# The PNG icons, when the build had rsvg-convert to draw them.
if command -v rsvg-convert >/dev/null; then
  for size in 16 32 48 256; do
    f=$p/share/icons/hicolor/${size}x${size}/apps/org.orvandel.Orvandel.png
    [ -s "$f" ] || fail "not installed: ${f#"$p"/}"
  done
fi
appstreamcli validate --no-net "$p/share/metainfo/org.orvandel.Orvandel.metainfo.xml" >/dev/null
# The MIME type compiles, and a native map is recognised by its name.
update-mime-database "$p/share/mime"
grep -q 'application/x-orvandel-map' "$p/share/mime/globs2" || fail "*.mgn not in the MIME globs"

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
export HOME=$tmp/home
unset XDG_DATA_HOME XDG_CACHE_HOME ORVANDEL_HOME
user=$HOME/.local/share/orvandel

"$p/bin/orvandel" --version | grep -q '^orvandel ' || fail "orvandel --version"
"$p/bin/orvandel-cli" generate --template Standard --size 1000 --races 3 --planets 40 game.mgn
[ -f game.mgn ] || fail "orvandel-cli wrote no map"
[ -d "$user/Maps" ] && [ -d "$user/DLLs" ] || fail "per-user folder not made"
# The settings are the installed ones until the user changes something.
[ ! -e "$user/Define.lst" ] && [ ! -e "$user/Orvandel.CFG" ] ||
  fail "settings copied into the per-user folder, where upgrades never reach them"
"$p/bin/orvandel-cli" templates | grep -qx "  from: installed ($p/share/orvandel/Orvandel.CFG)" ||
  fail "templates does not say the installed file"
[ -e "$user/DLLs/Internal.dll" ] || fail "no plug-in in the per-user folder"
[ -e "$user/DLLs/Spiral.dll" ] || fail "no Spiral.dll in the per-user folder"
[ ! -e Define.lst ] || fail "files written to the current folder"
"$p/bin/orvandel-cli" info game.mgn | grep -q 'Standard' || fail "orvandel-cli info"
# render loads its painter from the installed module.
"$p/bin/orvandel-cli" render --width 40 game.mgn game.png || fail "orvandel-cli render"
[ "$(head -c 4 game.png | tail -c 3)" = PNG ] || fail "orvandel-cli render wrote no PNG"

# The window program reaches its generation dialog in the per-user folder.
QT_QPA_PLATFORM=offscreen ORVANDEL_STARTUP_PROBE=1 "$p/bin/orvandel" 2>"$tmp/gui.err" &
gui=$!
for _ in $(seq 1 100); do
  grep -q 'startup to generation dialog' "$tmp/gui.err" && break
  kill -0 "$gui" 2>/dev/null || { cat "$tmp/gui.err" >&2; fail "orvandel ended at start-up"; }
  sleep 0.1
done
grep -q 'startup to generation dialog' "$tmp/gui.err" || fail "no generation dialog"

# The manual pages render, and name the commands and their exit codes.
MANWIDTH=80 man -l "$p/share/man/man1/orvandel-cli.1.gz" 2>/dev/null | grep -q 'EXIT STATUS' ||
  fail "orvandel-cli(1) does not render"
man -l "$p/share/man/man1/orvandel.1.gz" 2>/dev/null | grep -q 'orvandel-cli' || fail "orvandel(1)"

# bash completes the commands, the options of a command and the template names.
complete_words() {
  PATH=$p/bin:$PATH bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _orvandel_cli
    printf "%s\n" "${COMPREPLY[@]}"' "$p/share/bash-completion/completions/orvandel-cli" "$@"
}
[ "$(complete_words orvandel-cli ren)" = render ] || fail "no completion of ren to render"
complete_words orvandel-cli info --j | grep -qx -- --json || fail "no completion of info --j"
complete_words orvandel-cli generate --template St | grep -qx Standard ||
  fail "no completion of template names"

# A dangling plug-in link (the package removed or moved) is renewed on the next start.
ln -sfn "$tmp/gone/Internal.dll" "$user/DLLs/Internal.dll"
"$p/bin/orvandel-cli" generate --template Standard --size 1000 --races 2 --planets 20 again.mgn ||
  fail "a dangling Internal.dll link stops orvandel-cli"
[ -e "$user/DLLs/Internal.dll" ] && [ -L "$user/DLLs/Internal.dll" ] ||
  fail "the dangling link was not renewed"

# README's plug-in recipe, run as it stands there with a fresh HOME: the example plug-in,
# built against the installed header only, generates a map, and the templates the user had
# are still there afterwards.
recipe=$(awk '/^    /{block = block substr($0, 5) "\n"; next}
  {if (block ~ /cc -shared/) {printf "%s", block; exit}; block = ""}' "$readme")
[ -n "$recipe" ] || fail "README has no plug-in recipe"
mkdir -p "$tmp/recipe/examples/plugin" "$tmp/home2"
cp "$example" "$tmp/recipe/examples/plugin/Ring.c"
(cd "$tmp/recipe" && HOME=$tmp/home2 PATH=$p/bin:$PATH PKG_CONFIG_PATH=$p/share/pkgconfig \
  CFLAGS= bash -euo pipefail -c "$recipe") || fail "README's plug-in recipe fails"
HOME=$tmp/home2 "$p/bin/orvandel-cli" info --json "$tmp/recipe/ring.mgn" | python3 -c '
import json, sys
info = json.load(sys.stdin)
assert info["planets"] == 40 and info["races"] == 4, info
assert info["planets_per_type"][0]["planets"] == 4, info' || fail "the example's map is not as made"
HOME=$tmp/home2 "$p/bin/orvandel-cli" generate --template Standard --size 1000 --races 2 \
  --planets 20 "$tmp/recipe/standard.mgn" || fail "the recipe lost the Standard template"
HOME=$tmp/home2 "$p/bin/orvandel-cli" templates | grep -A1 -x Ring |
  grep -qx "  from: yours ($tmp/home2/.local/share/orvandel/Orvandel.CFG)" ||
  fail "templates does not say Ring is the user's"
echo "installed programs work from another folder"
