# bash completion for quendrix-batch, made from its list of options
# (cli/Optionsliste.cpp) by make texte; not to be edited by hand.
_quendrix_batch() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} i
    # A number follows these; nothing to offer. A choice offers its words.
    case $prev in
        --pixel|--kb|--jobs) return ;;
        --metadaten)
            mapfile -t COMPREPLY < <(compgen -W 'keine datum alle' -- "$cur")
            return ;;
        =) return ;;
    esac
    local nurOrdner=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && nurOrdner=1
    done
    if [[ $nurOrdner == 0 && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--rekursiv -r --pixel --kb --jobs --keep-going -k --best-quality --metadaten --mit-ort --timings --links-folgen --quiet -q --help -h --version --' -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -F _quendrix_batch quendrix-batch
