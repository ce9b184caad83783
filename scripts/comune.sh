# Shared by the measuring scripts: their options and the median they print.
# Sourced, not run.

# The options -n COUNT and -c CPU into `numero` and `cpu` (defaults as set
# by the caller); the rest of the arguments stay in `resto`.
leggi_opzioni() {
    local o OPTIND=1
    while getopts "n:c:" o; do
        case $o in
        n) numero=$OPTARG ;;
        c) cpu=$OPTARG ;;
        *) exit 2 ;;
        esac
    done
    shift $((OPTIND - 1))
    resto=("$@")
}

# The median of the numbers on standard input, one a line, with `testo`
# (a printf format taking the count and the median) around it; the lowest
# and highest follow.
mediana() {
    sort -g | awk -v testo="$1" '
        { v[NR] = $1 }
        END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf testo " (lowest %s, highest %s)\n", NR, m, v[1], v[NR]
        }'
}
