# bash completion for ospractl

# Completes the value of an option that takes a file or folder; false for any other word.
_ospra_option_value()
{
    case $1 in
        --data-dir) _filedir -d ;;
        --trace) _filedir ;;
        *) return 1 ;;
    esac
}

_ospractl()
{
    local cur prev words cword
    _init_completion || return
    _ospra_option_value "$prev" && return

    local commands="devices raw get set global profile macro gun lang call listen dpi dpi-stage rate light colors buttons pointer help"
    local options="--help --version --data-dir --emulate --trace --json --verbose --quiet"

    case $prev in
        --emulate)
            COMPREPLY=($(compgen -W "553 560 553,encoded 560,encoded 553,report=64 560,report=64" -- "$cur"))
            return
            ;;
    esac

    # The command is the first word after the options (and their values).
    local i command="" at=0
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --data-dir | --emulate | --trace) ((i++)) ;;
            -*) ;;
            *)
                command=${words[i]}
                at=$i
                break
                ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    if ((cword == at + 1)); then
        case $command in
            help) COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
            global) COMPREPLY=($(compgen -W "get set" -- "$cur")) ;;
            profile) COMPREPLY=($(compgen -W "list use switch export import reset copy" -- "$cur")) ;;
            macro) COMPREPLY=($(compgen -W "list show create delete rename import export send" -- "$cur")) ;;
            gun) COMPREPLY=($(compgen -W "list show send" -- "$cur")) ;;
            buttons) COMPREPLY=($(compgen -W "show set send" -- "$cur")) ;;
            pointer) COMPREPLY=($(compgen -W "speed double-click wheel" -- "$cur")) ;;
            rate) COMPREPLY=($(compgen -W "125 250 500 1000" -- "$cur")) ;;
            set) COMPREPLY=($(compgen -W "--force" -- "$cur")) ;;
            call) COMPREPLY=($(compgen -W "--mouse --list" -- "$cur")) ;;
            dpi) COMPREPLY=($(compgen -W "--stages" -- "$cur")) ;;
        esac
        return
    fi

    # Files for the commands that read or write one.
    case $command in
        profile | macro)
            case ${words[at + 1]} in
                export | import) _filedir ;;
            esac
            ;;
    esac
} &&
    complete -F _ospractl ospractl

_ospra()
{
    local cur prev words cword
    _init_completion || return
    _ospra_option_value "$prev" && return
    if [[ $prev == --emulate ]]; then
        COMPREPLY=($(compgen -W "553 560" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -W "--help --version --hidden --data-dir --emulate --trace --verbose --report-startup" -- "$cur"))
} &&
    complete -F _ospra ospra
