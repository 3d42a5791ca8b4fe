#!/usr/bin/env bash
# The bash completion of kvarelon, loaded into bash as bash-completion loads it, asked what
# bash asks it for when Tab is pressed after the words given.
# Usage: completion_check.sh KVARELON_EXECUTABLE COMPLETION_FILE
set -uo pipefail
program=$(realpath "$1")
completion=$(realpath "$2")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# The completion runs the program by the name typed, found on the path.
mkdir "$folder/bin" "$folder/cwd" "$folder/cwd/lists"
ln -s "$program" "$folder/bin/kvarelon"
PATH="$folder/bin:$PATH"
cd "$folder/cwd" || exit 1
touch family.brm OLD.BRM notes.txt year.ics chart.png chart.PDF

# shellcheck source=/dev/null
source "$completion"
registered=$(complete -p kvarelon)
[ "$registered" = "complete -F _kvarelon kvarelon" ] || {
    echo "registered as: $registered"
    failures=$((failures + 1))
}

# What Tab offers after the words (the last one is being typed), sorted, one line.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "${registered_function}" kvarelon "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
registered_function=${registered#complete -F }
registered_function=${registered_function%% *}

expect() {
    local wanted=$1 got
    shift
    got=$(offered "$@")
    if [ "$got" != "$wanted" ]; then
        echo "after «$*»: offered «$got», wanted «$wanted»"
        failures=$((failures + 1))
    fi
}

expect "critical" kvarelon cr
expect "--help --version" kvarelon --
expect "--csv --csv-bom" kvarelon critical --cs
expect "--list" kvarelon critical --l
expect "--bars --birth1 --birth2" kvarelon compat --b
expect "bio compat days" kvarelon render ""
expect "--name1 --name2" kvarelon render compat --na
expect "dark normal" kvarelon render bio --palette ""
expect "dark" kvarelon render bio --palette d
expect "bmp jpg pdf png" kvarelon render bio --format ""
# Values of their own: files of the kind the option takes, and folders.
expect "OLD.BRM family.brm lists" kvarelon critical --list ""
expect "lists year.ics" kvarelon critical --ics ""
expect "chart.PDF chart.png lists" kvarelon render bio --output ""
expect "" kvarelon critical --birth ""
# The window's list files.
expect "OLD.BRM family.brm lists" kvarelon f family.brm ""
expect "family.brm" kvarelon fa

# Every command the general help names, and every option each command's help names, is
# offered.
commands=$(kvarelon --help | sed -n 's/^  kvarelon \([a-z]*\) \.\.\..*/\1/p')
[ -n "$commands" ] || { echo "no commands in kvarelon --help"; failures=$((failures + 1)); }
for command in $commands; do
    case $(offered kvarelon "${command:0:2}") in
    *"$command"*) ;;
    *) echo "the command $command is not offered"; failures=$((failures + 1)) ;;
    esac
    # The help of render tells of every kind of picture.
    all=$(offered kvarelon "$command" -)
    [ "$command" = render ] && all="$(offered kvarelon render bio -) $(offered kvarelon render compat -) $(offered kvarelon render days -)"
    for option in $(kvarelon "$command" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
        case " $all " in
        *" $option "*) ;;
        *) echo "$command: $option is in the help but not offered"; failures=$((failures + 1)) ;;
        esac
    done
done

[ $failures -eq 0 ] && echo "completion: everything offered" || echo "completion: $failures failed"
exit $((failures > 0))
