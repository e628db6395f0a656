#!/usr/bin/env bash
# The bash completion made at build time, tried as bash runs it: every command's options as
# its own help lists them, the method numbers, the templates (quoted when they hold blanks)
# and the plug-ins of the working folder given with --appdir.
# Usage: CompletionTest.sh BUILD_DIR
# No set -e: completion functions end with failing compgen calls as a matter of course.
set -o pipefail
build=$1
completion=$build/completion/orvandel-cli.bash
cli=$build/appdir/orvandel-cli
export PATH=$build/appdir:$PATH
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source /usr/share/bash-completion/bash_completion
source "$completion"

# Completes the last of the words given, as if typed after "orvandel-cli".
complete_words() {
    COMP_WORDS=(orvandel-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _orvandel_cli
}
offers() { # offers WORD: true when COMPREPLY holds WORD
    local word
    for word in "${COMPREPLY[@]}"; do [[ $word == "$1" ]] && return 0; done
    return 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/appdir/." "$work/app"
printf '\n[Big Ring]\nMode=CORRECTION\nParent=%s\n' \
    "$("$cli" --appdir "$work/app" --quiet templates --names | head -n 1)" >> "$work/app/Orvandel.CFG"

commands=$("$cli" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p')
[[ -n $commands ]] || fail "no commands in the overview"
complete_words ""
for command in $commands; do offers "$command" || fail "the command $command is not offered"; done

for command in $commands; do
    options=$("$cli" help "$command" | sed -n '/^Options:/,/^$/s/^  \(--[a-z-]\+\).*/\1/p')
    complete_words "$command" --
    for option in $options --appdir --quiet --help; do
        offers "$option" || fail "$command: $option is not offered"
    done
done

complete_words convert --from ""
[[ ${COMPREPLY[*]} == "1 2" ]] || fail "convert --from offers '${COMPREPLY[*]}'"
complete_words convert --to ""
[[ ${COMPREPLY[*]} == "1 2 3" ]] || fail "convert --to offers '${COMPREPLY[*]}'"
complete_words render --format ""
[[ ${COMPREPLY[*]} == "png svg" ]] || fail "render --format offers '${COMPREPLY[*]}'"

complete_words --appdir "$work/app" generate --template ""
offers 'Big\ Ring' || fail "--template does not offer the quoted 'Big Ring': ${COMPREPLY[*]}"
offers Standard || fail "--template does not offer Standard: ${COMPREPLY[*]}"
complete_words --appdir "$work/app" generate --template Bi
[[ ${COMPREPLY[*]} == 'Big\ Ring' ]] || fail "--template Bi offers '${COMPREPLY[*]}'"
complete_words --appdir "$work/app" generate --generator ""
offers Internal.dll || fail "--generator does not offer Internal.dll: ${COMPREPLY[*]}"

complete_words help ""
offers convert || fail "help does not offer the commands"

[[ $failures -eq 0 ]] || exit 1
echo "bash completion: every command and option offered"
