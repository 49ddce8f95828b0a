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
last_line_matches() { tail -n 1 "$work/out" | grep -qE -- "$1" || fail "the last line does not match $1"; }
# csv_column FILE N: the N-th comma-separated column of every data row (no quoted commas in those columns).
csv_column() { tail -n +2 "$1" | cut -d, -f"$2"; }
# picture_size FILE: "WIDTH HEIGHT" of a PNG or BMP file.
picture_size() {
    case $(head -c 2 "$1") in
    BM) od -An -tu4 -j18 -N8 "$1" | awk '{print $1, $2}' ;;
    *) od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}' ;;
    esac
}
profile_header='node,x_m,terrain_m,supply_in_m,supply_out_m,return_in_m,return_out_m,consumer,building_m'
regime_header='node,terrain_m,supply_min_m,supply_max_m,return_min_m,return_max_m,building_m,boiling_limit_m,fill_limit_m,max_system_m,min_return_m,max_supply_m,violations'
# golden_variant without_consumers|ring FILE: the golden two-pipe scheme written as a calculation without consumers,
# or with a jumper between the ends of two branches (a ring, whose closing node upsets the terminal-segment check).
golden_variant() {
    python3 - "$data" "$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import golden_calc
schemes = []
golden_calc.run = schemes.append
import golden_two_pipe
scheme, key = schemes[0], golden_calc.SCRAMBLE_KEY
if sys.argv[2] == "ring":
    scheme["segments"].append((3, 5, 0, 0, False, 0.1, 0.1, 90, 90, 1, 1, 0.5, 0.5, 11, 13))
text = bytes(b ^ key for b in golden_calc.scheme_file(scheme)).decode("cp1251")
if sys.argv[2] == "without_consumers":
    # Param's napor, vid and ispotreb, one after another in the first record.
    with_consumers = "60".ljust(16) + "1".ljust(12) + "1".ljust(12)
    assert text.count(with_consumers) == 1
    text = text.replace(with_consumers, "60".ljust(16) + "1".ljust(12) + "0".ljust(12))
open(sys.argv[3], "wb").write(bytes(b ^ key for b in text.encode("cp1251")))
PY
}
# summary_is_plain: the output begins with the summary of a run without options ($work/plain).
summary_is_plain() {
    head -n "$(wc -l <"$work/plain")" "$work/out" | cmp -s - "$work/plain" || fail "the summary is not the plain one"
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
full_disk_text)
    # A file size limit stands for a full disk: the text is not written whole, the calculation counts as failed
    # and the text file already there stays as it was.
    printf 'old text\r\n' >"$work/demo.txt"
    cp "$work/demo.txt" "$work/old.txt"
    (trap '' XFSZ; ulimit -f 16; exec "$calc" "$demo" --text "$work/demo.txt") >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq 1 ] || fail "exit code $code, expected 1"
    first_line_is "Расчет не произведен !"
    last_line_matches '^! Не удалось записать текст расчета в .* \(нет места на диске\?\) !$'
    cmp -s "$work/demo.txt" "$work/old.txt" || fail "the text file already there was changed"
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
profile)
    run 0 "$demo" --profile "$work/p.csv"
    first_line_is "Расчет произведен !"
    last_line_matches '^Магистраль [0-9]+ из [0-9]+: узлы [0-9]+–[0-9]+ \([0-9]+ узл(ов|а)?\) — самая нагруженная$'
    [ "$(head -n 1 "$work/p.csv")" = "$profile_header" ] || fail "wrong CSV header"
    rows=$(tail -n +2 "$work/p.csv" | wc -l)
    tail -n 1 "$work/out" | grep -q "($rows узл" || fail "the stdout line does not count the $rows rows"
    [ "$(csv_column "$work/p.csv" 2 | head -n 1)" = 0 ] || fail "the stretch does not start at 0 m"
    ! csv_column "$work/p.csv" 2-7 | tr , '\n' | grep -vqE '^-?[0-9]+(\.[0-9]{1,6})?$' || fail "a number is not plain"
    # The first main line from its last node back to its second: the stretch comes in the line's own order.
    run 0 "$demo" --profile "$work/line1.csv" --line 1
    first=$(csv_column "$work/line1.csv" 1 | sed -n 2p) last=$(csv_column "$work/line1.csv" 1 | tail -n 1)
    run 0 "$demo" --profile "$work/part.csv" --line 1 --from "$last" --to "$first" --equal-spacing
    last_line_matches "^Магистраль 1 из [0-9]+: узлы $first–$last "
    [ "$(csv_column "$work/part.csv" 1)" = "$(csv_column "$work/line1.csv" 1 | tail -n +2)" ] || fail "wrong stretch"
    [ "$(csv_column "$work/part.csv" 2 | tr '\n' ' ')" = "$(seq 0 $(($(wc -l <"$work/part.csv") - 2)) | tr '\n' ' ')" ] ||
        fail "--equal-spacing does not place the nodes at 0, 1, 2, ..."
    run 0 --help
    grep -q -- '--profile' "$work/out" && grep -q -- '--equal-spacing' "$work/out" || fail "the help does not explain the graph"
    ;;
profile_errors)
    for args in "--line 0" "--line 9999" "--line 1 --from 999999" "--to 999999"; do
        # shellcheck disable=SC2086
        run 2 "$demo" --profile "$work/p.csv" $args
        first_line_is "Расчет произведен !"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line for $args"
        [ ! -e "$work/p.csv" ] || fail "a CSV was written for $args"
    done
    for args in "--line x" "--line" "--from 1.5" "--line 2" "--equal-spacing" "--profile" "--graph $work/p.gif"; do
        # shellcheck disable=SC2086
        run 2 "$demo" $args
        one_error_line
    done
    run 1 "$data/demo_no_outlet_head.tvr" --profile "$work/refused.csv"
    first_line_is "Расчет не произведен !"
    grep -q 'расчет не произведен' "$work/err" || fail "no reason on standard error"
    [ ! -e "$work/refused.csv" ] || fail "a CSV was written for a refused calculation"
    run 2 "$demo" --profile "$work/no_such_folder/p.csv"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    ;;
graph)
    # No display is needed: the picture is drawn offscreen whatever the environment asks for, and without
    # --graph no display plugin is loaded at all (an unknown one would stop the program).
    export QT_QPA_PLATFORM=no_such_platform DISPLAY= WAYLAND_DISPLAY=
    run 0 "$demo" --profile "$work/p.csv"
    run 0 "$demo" --profile "$work/p.csv" --graph "$work/p.png"
    [ ! -s "$work/err" ] || fail "standard error is not empty"
    [ "$(od -An -c -j1 -N3 "$work/p.png" | tr -d ' ')" = PNG ] || fail "not a PNG picture"
    [ "$(picture_size "$work/p.png")" = "1200 700" ] || fail "the picture is $(picture_size "$work/p.png")"
    run 0 "$demo" --graph "$work/p.BMP" --line 1
    [ "$(picture_size "$work/p.BMP")" = "1200 700" ] || fail "the BMP is $(picture_size "$work/p.BMP")"
    run 0 "$demo" --graph "$work/p.pdf"
    [ "$(head -c 5 "$work/p.pdf")" = "%PDF-" ] || fail "not a PDF document"
    run 2 "$demo" --graph "$work/no_such_folder/p.png"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    [ "$(ls "$work" | tr '\n' ' ')" = "err out p.BMP p.csv p.pdf p.png " ] || fail "files left behind: $(ls "$work")"
    ;;
graph_limits)
    export QT_QPA_PLATFORM=no_such_platform DISPLAY= WAYLAND_DISPLAY=
    # red_pixels FILE.bmp: how many pixels of the picture are pure red, as the supply line and violations are drawn.
    red_pixels() {
        python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
step = bits // 8
row = (width * step + 3) // 4 * 4
print(sum(1 for y in range(abs(height)) for x in range(width)
          if (lambda b, g, r: r > 200 and g < 60 and b < 60)(*data[offset + y * row + x * step:offset + y * row + x * step + 3])))
PY
    }
    run 0 "$demo" --graph "$work/plain.bmp"
    # Limits the demo keeps everywhere: the limit lines are drawn, nothing red is added.
    run 0 "$demo" --graph "$work/held.bmp" --limits --max-system-head 100 --fill-reserve 0 --min-inlet-head 0
    has_line "Режим: нарушений нет"
    [ "$(picture_size "$work/held.bmp")" = "1200 700" ] || fail "the picture is $(picture_size "$work/held.bmp")"
    ! cmp -s "$work/plain.bmp" "$work/held.bmp" || fail "--limits drew nothing"
    # A boiling reserve the supply heads cannot keep: the supply line is red where it breaks it, wider than drawn.
    run 0 "$demo" --graph "$work/broken.bmp" --limits --max-system-head 100 --fill-reserve 0 --min-inlet-head 0 \
        --boiling-reserve 80
    grep -q '^Вскипание в подающем трубопроводе — узлов: ' "$work/out" || fail "no boiling violation printed"
    held=$(red_pixels "$work/held.bmp") broken=$(red_pixels "$work/broken.bmp")
    [ "$broken" -gt $((held * 2)) ] || fail "no red stretches: $held red pixels without violations, $broken with"
    run 2 "$demo" --limits --profile "$work/p.csv"
    one_error_line
    grep -q -- '--graph' "$work/err" || fail "the error does not say --limits needs --graph"
    run 0 --help
    grep -q -- '--limits' "$work/out" || fail "the help does not explain --limits"
    ;;
graph_core_only)
    run 2 "$demo" --profile "$work/p.csv" --graph "$work/p.png"
    one_error_line
    grep -q 'без Qt' "$work/err" || fail "the message does not say why"
    [ ! -e "$work/p.csv" ] && [ ! -e "$work/p.png" ] || fail "files were written"
    run 0 "$demo" --profile "$work/p.csv"
    ;;
select_diameters)
    run 0 "$demo" --select-diameters --max-loss-main 6 --max-velocity 2.5 --save "$work/sized.tvr"
    first=$(head -n 1 "$work/out")
    case $first in "Участок "*": подающий "*" -> "*" м (DN "*) ;; *) fail "the first line names no changed segment" ;; esac
    summary=$(grep -n -x "Расчет произведен !" "$work/out" | cut -d: -f1)
    [ -n "$summary" ] || fail "no summary"
    [ "$(grep -c '^Участок ' "$work/out")" -eq $((summary - 1)) ] || fail "not one line per segment before the summary"
    run 0 "$work/sized.tvr" --select-diameters --max-loss-main 6 --max-velocity 2.5
    first_line_is "Расчет произведен !"  # sized once, nothing more to change
    run 2 "$demo" --select-diameters --max-velocity 0
    one_error_line
    run 2 "$demo" --max-loss-branch 20
    one_error_line
    run 2 "$demo" --select-diameters --max-loss-main abc
    one_error_line
    run 0 --help
    grep -q -- '--select-diameters' "$work/out" || fail "the help does not explain --select-diameters"
    ;;
xlsx)
    run 0 "$demo" --xlsx "$work/demo.xlsx"
    [ "$(head -c 2 "$work/demo.xlsx")" = 'PK' ] || fail "the workbook is not a zip archive"
    unzip -l "$work/demo.xlsx" | grep -q 'xl/worksheets/sheet3.xml' || fail "the workbook lacks its third sheet"
    unzip -p "$work/demo.xlsx" xl/workbook.xml | grep -q 'name="Режим"' || fail "the workbook lacks the sheet Режим"
    run 1 "$data/demo_no_outlet_head.tvr" --xlsx "$work/refused.xlsx"
    [ ! -e "$work/refused.xlsx" ] || fail "a workbook was written for a refused calculation"
    grep -q 'расчет не произведен' "$work/err" || fail "the refusal is not explained"
    run 2 "$demo" --xlsx "$work/no_such_folder/demo.xlsx"
    first_line_is "Расчет произведен !"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    run 2 "$demo" --xlsx
    one_error_line
    ;;
regime)
    run 0 "$demo"
    cp "$work/out" "$work/plain"
    run 0 "$demo" --regime "$work/r.csv"
    summary_is_plain
    [ "$(head -n 1 "$work/r.csv")" = "$regime_header" ] || fail "the regime CSV header is wrong"
    # Every node a main line reaches, ascending.
    csv_column "$work/r.csv" 1 | sort -n -c || fail "the regime rows are not in node order"
    # A limit lowered below the demo's heads: a violation, still exit status 0.
    run 0 "$demo" --max-system-head 10 --regime "$work/low.csv"
    summary_is_plain
    [ "$(tail -n +$(($(wc -l <"$work/plain") + 1)) "$work/out" | head -n 1 | cut -d' ' -f1-3)" = "Режим: нарушения в" ] ||
        fail "no regime headline after the summary"
    grep -q '^Наибольший напор в системах потребителей — узлов: [0-9]*, худший узел [0-9]*, запас -[0-9.]* м$' \
        "$work/out" || fail "no line of the violated check"
    grep -q ',system_max$\|,system_max;\|;system_max' "$work/low.csv" || fail "no system_max violation in the CSV"
    # Raised high enough, the same check holds everywhere.
    run 0 "$demo" --max-system-head 1000 --fill-reserve 0 --static-head 150
    ! grep -q '^Наибольший напор в системах' "$work/out" || fail "a check violated under a high limit"
    # Refused calculation: no table, exit status as without the option.
    run 1 "$data/demo_no_outlet_head.tvr" --regime "$work/refused.csv"
    [ ! -e "$work/refused.csv" ] || fail "a regime table was written for a refused calculation"
    run 2 "$demo" --regime "$work/no_such_folder/r.csv"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    ;;
regime_errors)
    for args in "--fill-reserve -1" "--max-system-head 0" "--boiling-reserve x" "--min-return-head -0.5" \
                "--max-supply-head -160" "--min-inlet-head" "--static-head abc" "--regime"; do
        # shellcheck disable=SC2086
        run 2 "$demo" $args
        one_error_line
        grep -q -- "${args%% *}" "$work/err" || fail "the error of $args does not name the option"
    done
    run 0 --help
    for option in --regime --fill-reserve --max-system-head --boiling-reserve --min-return-head --max-supply-head \
                  --min-inlet-head --static-head; do
        grep -q -- "$option" "$work/out" || fail "the help does not explain $option"
    done
    ;;
solve)
    run 0 "$demo"
    cp "$work/out" "$work/plain"
    run 0 "$demo" --solve ring --solve-segments "$work/s.csv" --solve-consumers "$work/c.csv" --solve-nodes "$work/n.csv"
    summary_is_plain
    last_line_matches '^Расчет кольцевой сети: итераций [0-9]+, наибольший небаланс расхода [-0-9.e+]+ т/ч, напора [-0-9.e+]+ м$'
    [ "$(head -n 1 "$work/s.csv")" = 'segment,uz1,uz2,supply_flow,return_flow,supply_loss,return_loss,supply_head1,supply_head2,return_head1,return_head2' ] ||
        fail "the segments CSV header is wrong"
    [ "$(head -n 1 "$work/c.csv")" = 'consumer,node,design_flow,actual_flow,ratio,available_head' ] ||
        fail "the consumers CSV header is wrong"
    [ "$(head -n 1 "$work/n.csv")" = 'node,supply_head,return_head,terrain' ] || fail "the nodes CSV header is wrong"
    # The demo is a tree: the flow leaving the pump is the design flow of its first segment (134.5 t/h).
    [ "$(sed -n 2p "$work/s.csv" | cut -d, -f1-5)" = '1-2,1,2,134.500,134.500' ] || fail "the first segment's flows"
    # The checking calculation with the design heads gives every consumer its flow; with the pump's head lowered
    # the consumers fall short and are listed.
    run 0 "$demo" --solve check --round-devices 0.5
    last_line_matches '^Поверочный расчет: итераций [0-9]+, '
    run 0 "$demo" --solve check --outlet-head 60 --solve-consumers "$work/low.csv"
    grep -qE '^Потребитель .* \(узел [0-9]+\): расход [0-9.]+ из [0-9.]+ т/ч \([0-9.]+ %\)$' "$work/out" ||
        fail "no consumer short of flow under a low outlet head"
    # A calculation without consumers refuses the checking calculation: exit status 1 with the reason.
    golden_variant without_consumers "$work/without.tvr"
    run 1 "$work/without.tvr" --solve check --solve-consumers "$work/none.csv"
    first_line_is "Расчет произведен !"
    last_line_matches '^Поверочный расчет: .*потребител'
    # No heads, no solution.
    run 1 "$data/demo_no_outlet_head.tvr" --solve ring
    # A ring: the terminal-segment check objects (exit status 1 alone), the ring calculation still solves it and
    # the jumper carries water.
    golden_variant ring "$work/ring.tvr"
    run 1 "$work/ring.tvr"
    has_line "Участок 3-5 по схеме является конечным, но Вы его конечным не указали и расход на нем не ввели."
    run 0 "$work/ring.tvr" --solve ring --solve-segments "$work/ring.csv"
    last_line_matches '^Расчет кольцевой сети: итераций [0-9]+, '
    jumper=$(grep '^3-5,' "$work/ring.csv" | cut -d, -f4)
    [ -n "$jumper" ] && [ "$jumper" != "0.000" ] || fail "the ring's jumper carries no water"
    ;;
solve_errors)
    for args in "--solve tree" "--solve" "--outlet-head 50" "--solve-nodes n.csv" "--solve ring --round-devices 0" \
                "--solve ring --inlet-head x" "--solve ring --solve-segments"; do
        # shellcheck disable=SC2086
        run 2 "$demo" $args
        one_error_line
    done
    run 2 "$demo" --solve ring --solve-nodes "$work/no_such_folder/n.csv"
    run 0 --help
    for option in --solve --outlet-head --inlet-head --round-devices --solve-segments --solve-consumers --solve-nodes; do
        grep -q -- "$option" "$work/out" || fail "the help does not explain $option"
    done
    ;;
not_a_scheme)
    # What is not a scheme of a known version is refused (exit 2, one line naming the file and the reason) before
    # anything is calculated; a named pipe is not waited on.
    : >"$work/empty.tvr"
    head -c 5000 /dev/urandom >"$work/random.tvr"
    head -c 4096 /dev/zero >"$work/zeros.tvr"
    # The demo with its version header "3.3" (scrambled) changed to "3.4".
    python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[2] = ord("4") ^ 0xA7; open(sys.argv[2], "wb").write(b)' \
        "$demo" "$work/later.tvr"
    mkfifo "$work/pipe.tvr"
    for case in "empty.tvr:файл пуст" "random.tvr:не является схемой" "zeros.tvr:не является схемой" \
                "later.tvr:версия файла схемы «3.4» не поддерживается" "pipe.tvr:не файл схемы"; do
        file=${case%%:*} reason=${case#*:}
        run 2 "$work/$file" --text "$work/$file.txt"
        one_error_line
        grep -qF "$work/$file" "$work/err" || fail "the error does not name $file"
        grep -qF "$reason" "$work/err" || fail "the error for $file does not say \"$reason\""
        [ ! -e "$work/$file.txt" ] || fail "a text was written for $file"
    done
    ;;
output_targets)
    # A named pipe is written into, never replaced: its reader gets the text.
    mkfifo "$work/pipe.txt"
    cat "$work/pipe.txt" >"$work/from_pipe.txt" &
    run 0 "$demo" --text "$work/pipe.txt"
    wait
    [ -p "$work/pipe.txt" ] || fail "the named pipe was replaced"
    grep -q '=======' "$work/from_pipe.txt" || fail "the pipe's reader did not get the text"
    # A symbolic link is written through: the link stays, the file it names gets the scheme.
    : >"$work/real.tvr"
    ln -s real.tvr "$work/link.tvr"
    run 0 "$demo" --save "$work/link.tvr"
    [ -L "$work/link.tvr" ] && [ -s "$work/real.tvr" ] || fail "the link was not written through"
    # A device is written into: a full one says so, in Russian, and stays a device.
    if [ "$(id -u)" -eq 0 ] && mknod "$work/full" c 1 7 2>/dev/null && (: 3>"$work/full") 2>/dev/null; then
        run 2 "$demo" --save "$work/full"
        grep -q 'на диске нет места' "$work/err" || fail "a full disk is not named"
        [ -c "$work/full" ] || fail "the device was replaced"
    fi
    # Temporary files a killed save left are removed by the next save of the file; one of a running process stays.
    dead=$(sh -c 'echo $$')
    : >"$work/.saved.tvr.~$dead-0.tmp"
    : >"$work/.saved.tvr.~$$-0.tmp"
    run 0 "$demo" --save "$work/saved.tvr"
    [ ! -e "$work/.saved.tvr.~$dead-0.tmp" ] || fail "the temporary file of a killed save is still there"
    [ -e "$work/.saved.tvr.~$$-0.tmp" ] || fail "the temporary file of a running process was removed"
    ;;
read_only_outputs)
    # A file the user may not write is refused, left as it was, for every kind of output.
    for option in --save --text --report; do
        printf 'kept\n' >"$work/ro"
        chmod 444 "$work/ro"
        run 2 "$demo" $option "$work/ro"
        grep -qF "Файл $work/ro только для чтения" "$work/err" || fail "$option: the error does not say read-only"
        [ "$(cat "$work/ro")" = kept ] || fail "$option: the read-only file was replaced"
        rm -f "$work/ro"
    done
    ;;
output_collision)
    run 2 "$demo" --save "$work/x" --text "$work/x"
    one_error_line
    grep -q -- '--save.*--text\|--text.*--save' "$work/err" || fail "the error does not name both options"
    run 2 "$demo" --profile "$work/x" --regime "$work/sub/../x"
    one_error_line
    [ ! -e "$work/x" ] || fail "a file was written"
    ;;
*)
    echo "unknown scenario $scenario"; exit 1 ;;
esac
echo "PASS ($scenario)"
