#!/bin/sh
# Runs morvika-calc in one scenario and checks its exit code, standard output, standard error and files.
# Usage: cli_test.sh MORVIKA_CALC SCENARIO DEMO_SCHEME DATA_DIR
set -u
calc=$1 scenario=$2 demo=$3 data=$4
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL ($scenario): $*"; echo "--- stdout:"; cat "$work/out"; echo "--- stderr:"; cat "$work/err"; exit 1; }

# run EXPECTED_EXIT ARGS...: runs the command with its output in $work/out and $work/err.
run() {
    expected=$1; shift
    "$calc" "$@" >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq "$expected" ] || fail "exit code $code, expected $expected"
}
first_line_is() { [ "$(head -n 1 "$work/out")" = "$1" ] || fail "first line is not \"$1\""; }
has_line() { grep -qxF -- "$1" "$work/out" || fail "no line \"$1\""; }
no_red_lines() { ! grep -q '^! ' "$work/out" || fail "red lines in the summary"; }
one_error_line() {
    [ ! -s "$work/out" ] || fail "standard output is not empty"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
}

case $scenario in
demo)
    run 0 "$demo" --text "$work/demo.txt" --save "$work/saved.tvr"
    first_line_is "Расчет произведен !"
    has_line "Расчет завершен."
    no_red_lines
    [ -s "$work/demo.txt" ] || fail "no calculation text"
    grep -q '=======' "$work/demo.txt" || fail "the calculation text has no header"
    [ "$(head -c 2 "$work/demo.txt" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the text does not use CR LF"
    cp "$work/out" "$work/first_summary"
    run 0 "$work/saved.tvr"
    cmp -s "$work/out" "$work/first_summary" || fail "the saved scheme does not calculate the same"
    ;;
no_outlet_head)
    run 1 "$data/demo_no_outlet_head.tvr" --text "$work/refused.txt" --save "$work/refused.tvr"
    first_line_is "Расчет не произведен !"
    has_line "! Вы забыли ввести Выходной напор сетевого насоса !"
    has_line "! Вернитесь на закладку \"Настройки расчета\""
    [ ! -e "$work/refused.txt" ] || fail "a text file was written for a refused calculation"
    [ -s "$work/refused.tvr" ] || fail "the scheme was not saved"
    ;;
damaged)
    run 2 "$data/damaged.tvr" --text "$work/damaged.txt"
    one_error_line
    grep -q "таблица Shem" "$work/err" || fail "the error does not say which table is damaged"
    [ ! -e "$work/damaged.txt" ] || fail "a text file was written for a scheme that did not load"
    ;;
missing)
    run 2 "$work/no_such_scheme.tvr"
    one_error_line
    ;;
usage)
    run 2
    one_error_line
    run 2 "$demo" --colour
    one_error_line
    run 2 "$demo" --text
    one_error_line
    run 2 "$demo" "$demo"
    one_error_line
    run 0 --help
    grep -q -- '--save' "$work/out" || fail "the help does not explain --save"
    ;;
unwritable_text)
    run 2 "$demo" --text "$work/no_such_folder/demo.txt"
    first_line_is "Расчет произведен !"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    ;;
golden)
    # Schemes and texts made by the independent check in tests/data/golden_calc.py.
    for scheme in one_pipe two_pipe; do
        run 0 "$data/golden_$scheme.tvr" --text "$work/$scheme.txt"
        first_line_is "Расчет произведен !"
        cmp -s "$work/$scheme.txt" "$data/golden_$scheme.txt" || fail "the text of golden_$scheme.tvr is not golden_$scheme.txt"
    done
    ;;
report)
    run 0 "$demo" --report "$work/demo.doc"
    [ "$(head -c 6 "$work/demo.doc")" = '{\rtf1' ] || fail "the report is not an RTF document"
    grep -q 'zag\|\[n[0-9]' "$work/demo.doc" && fail "band or variable markup left in the report"
    run 1 "$data/demo_no_outlet_head.tvr" --report "$work/refused.doc"
    [ ! -e "$work/refused.doc" ] || fail "a report was written for a refused calculation"
    run 2 "$demo" --report "$work/no_such_folder/demo.doc"
    first_line_is "Расчет произведен !"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    run 0 --help
    grep -q -- '--report' "$work/out" || fail "the help does not explain --report"
    ;;
*)
    echo "unknown scenario $scenario"; exit 1 ;;
esac
echo "PASS ($scenario)"
