# bash completion for orvandel-cli: commands, each command's options, template names and
# method numbers.
_orvandel_cli() {
    local cur prev words cword
    _init_completion || return

    local commands="generate convert append races info check fairness render templates help"
    local globals="--appdir --quiet --help --version"
    local command="" appdir=() i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            --appdir) appdir=(--appdir "${words[i + 1]}") ;;
            -*) ;;
            *) if [[ -z $command && ${words[i - 1]} != --appdir ]]; then command=${words[i]}; fi ;;
        esac
    done

    case "$prev" in
        --appdir) _filedir -d; return ;;
        --template)
            local names
            names=$(orvandel-cli "${appdir[@]}" --quiet templates 2>/dev/null | grep -v '^ ')
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$names" -- "$cur"))
            return ;;
        --from) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
        --to) COMPREPLY=($(compgen -W "1 2 3" -- "$cur")); return ;;
        --format) COMPREPLY=($(compgen -W "png svg" -- "$cur")); return ;;
        --overlay) COMPREPLY=($(compgen -W "territories" -- "$cur")); return ;;
        --size|--races|--planets|--width|--height|--max-territory-span|--max-cv|--game-name|--features|--home-production|--daughter-production)
            return ;;
        --generator) _filedir dll; return ;;
    esac

    local options
    case "$command" in
        generate) options="--template --size --races --planets --generator --to --strict" ;;
        convert|append) options="--from --to --strict" ;;
        races) options="--from --to --strict --game-name --features --home-production --daughter-production" ;;
        info|check) options="--from --json" ;;
        fairness) options="--from --json --max-territory-span --max-cv" ;;
        render) options="--from --width --height --format --colour-by-race --smooth --overlay" ;;
        help) COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
        templates) options="" ;;
        "") COMPREPLY=($(compgen -W "$commands $globals" -- "$cur")); return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --appdir --quiet --help" -- "$cur"))
    else
        _filedir
    fi
}
complete -F _orvandel_cli orvandel-cli
