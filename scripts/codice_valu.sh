#!/bin/bash
# Compares the machine code of the evaluation's functions as the search
# calls them in two engine binaries: instructions with addresses and call
# targets blanked, one verdict line per function. The evaluation's passes
# are templates on a trace record, so in a binary with the table they are
# named with <Senza_traccia>; the traced instantiations are left out.
# usage: scripts/codice_valu.sh BINARY_A BINARY_B
set -eu
funzioni="valutazione valu_pezzi valu_re_pedoni valu_pedoni_finale valutazione_pedone mobilita"
codice() {  # binary function
    local indirizzo
    indirizzo=$(nm "$1" | c++filt | grep -E " [TtWw] (void |int )?$2(<Senza_traccia>)?\(" | awk '{ print $1 }' | head -1)
    [ -n "$indirizzo" ] || { echo "no function $2 in $1" >&2; return 1; }
    objdump -d --no-show-raw-insn "$1" --start-address=0x"$indirizzo" \
        --stop-address=$(printf '0x%x' $((0x$indirizzo + 65536))) |
        awk 'NR > 7' | sed -n '1,/^$/p' | sed -E 's/^ *[0-9a-f]+:\t//; s/[0-9a-f]+ <.*>$/ADDR/; s/0x[0-9a-f]{5,}/ADDR/g'
}
diverse=0
for f in $funzioni; do
    a=$(codice "$1" "$f")
    b=$(codice "$2" "$f")
    if [ "$a" = "$b" ]; then
        echo "$f: the same $(echo "$a" | wc -l) instructions"
    else
        echo "$f: differs ($(echo "$a" | wc -l) against $(echo "$b" | wc -l) instructions)"
        diverse=1
    fi
done
exit $diverse
