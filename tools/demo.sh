#!/usr/bin/env bash
# The main job: the instrument simulator on a pseudo-terminal with the realistic data set, entered
# as COM5; the host with a fresh database imports from it through the import message, the dialogs
# answered by tools/demo-import.json; then a summary of what the host database holds. The same
# import runs a second time into the same database (tools/demo-import-again.json: each
# installation is an extension of its last test) and must leave every table as it was.
# While an import runs the demo prints each phase of the progress window and, every ten
# seconds, how much the instrument has sent.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zenta-demo.XXXXXX")
sim_pid=""
host_pid=""
cleanup() {
    if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; wait "$host_pid" 2>/dev/null || true; fi
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Everything the run writes stays in the work folder: drive C:, settings, the port map, and the
# add-in's user data (ini and working files), which the product keeps in the common documents
# folder when its folder exists there, else beside the program.
export ZENTA_DRIVE_C="$work/C" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_PUBLICSHARE_DIR="$work/public"
export ZENTA_SERIAL_MAP="$work/serial-ports" ZENTA_SERIAL_SCAN=0
mkdir -p "$XDG_PUBLICSHARE_DIR/KALVOR/$(basename "$build")"

"$build/bin/zenta-instrument" --dialect xml --data "$root/data/samples/dataset-realistic.xml" \
    --translation "$root/data/samples/TranslationFile.xml" --register COM5 >"$work/instrument.out" 2>&1 &
sim_pid=$!
for _ in $(seq 1 50); do
    grep -q '^COM5 ' "$ZENTA_SERIAL_MAP" 2>/dev/null && break
    sleep 0.1
done
if ! grep -q '^COM5 ' "$ZENTA_SERIAL_MAP" 2>/dev/null; then
    echo "demo: the instrument simulator did not come up:" >&2
    cat "$work/instrument.out" >&2
    exit 1
fi
echo "instrument: $(grep '^COM5 ' "$ZENTA_SERIAL_MAP")"

db="$work/host.sqlite"

# Rows of every table of the host database, one "table rows" line each.
table_rows() {
    sqlite3 "$db" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name" |
        while read -r table; do echo "$table $(sqlite3 "$db" "SELECT COUNT(*) FROM \"$table\"")"; done
}

summary() {
    sqlite3 "$db" <<'SQL'
.mode list
SELECT '  installations: ' || (SELECT COUNT(*) FROM EI_Facility);
SELECT '  cabinets:      ' || (SELECT COUNT(*) FROM EI_Distributor);
SELECT '  circuits:      ' || (SELECT COUNT(*) FROM EI_Circuit);
SELECT '  results:       ' || (SELECT COUNT(*) FROM EI_TRI_Result);
SELECT '  verdicts:      ' || IFNULL(SUM(F_TEST_RSLT = 1), 0) || ' passed, ' || IFNULL(SUM(F_TEST_RSLT = 2), 0) ||
       ' failed, ' || IFNULL(SUM(IFNULL(F_TEST_RSLT, 0) NOT IN (1, 2)), 0) || ' not rated' FROM EI_TRI_Result;
SELECT '  test reports:  ' || IFNULL(SUM(F_RESULT = 1), 0) || ' passed, ' || IFNULL(SUM(F_RESULT = 3), 0) ||
       ' failed' FROM EI_TestReport;
SELECT '  defects:       ' || (SELECT COUNT(*) FROM EI_TRI_Defect);
SELECT '  equipment kinds (the data set names them by translation key): ' ||
    (SELECT group_concat(kind, ', ') FROM (SELECT t.F_DSGN || ' (' || COUNT(*) || ')' AS kind FROM EI_Equipment e
     JOIN EI_EquipmentType t ON e.K_EQUIPMENT_TYPE_ID = t.K_ID GROUP BY t.F_DSGN ORDER BY t.F_DSGN));
SQL
}

# A few rows to hold against the data set, by name. Dates are stored as day numbers (day 0 is
# 30.12.1899); julianday 2415018.5 is that day.
named_rows() {
    sqlite3 "$db" <<'SQL'
.mode list
SELECT '  facility ' || F_NO || ': ' || F_DSGN FROM EI_Facility ORDER BY K_ID LIMIT 1;
SELECT '  circuit ' || c.F_NO || ': ' || c.F_DSGN FROM EI_Circuit c
  WHERE EXISTS (SELECT 1 FROM EI_TRI_Result r WHERE r.K_TREE_PART_CID = 228 AND r.K_TREE_PART_ID = c.K_ID)
  ORDER BY c.K_ID LIMIT 1;
SELECT '    ' || COALESCE(r.F_DSGN, '?') || ': ' || COALESCE(r.F_VALUE, '') || ' ' || COALESCE(r.F_UNIT, '') ||
       COALESCE(' (limits ' || NULLIF(COALESCE(r.F_LOWER_LIMIT, '') || ' .. ' || COALESCE(r.F_UPPER_LIMIT, ''), ' .. ') ||
                ')', '') ||
       ', ' || COALESCE(date(r.F_DATE + 2415018.5) || ' ' || time(r.F_TIME * 86400, 'unixepoch'), 'no date')
  FROM EI_TRI_Result r
  WHERE r.K_TREE_PART_CID = 228 AND r.K_TREE_PART_ID =
    (SELECT c.K_ID FROM EI_Circuit c WHERE EXISTS (SELECT 1 FROM EI_TRI_Result x
       WHERE x.K_TREE_PART_CID = 228 AND x.K_TREE_PART_ID = c.K_ID) ORDER BY c.K_ID LIMIT 1)
  ORDER BY r.K_ID;
SQL
}

# Bytes the simulator has written so far (to the line, almost all of it).
sim_bytes() { awk '/^wchar:/ { print $2 }' "/proc/$sim_pid/io" 2>/dev/null || echo 0; }

# The phases the host's transcript has reached since the last call, one line each, and every
# ten seconds the bytes the instrument has sent during this import, when they grew.
shown_lines=0
last_phase=""
last_report=0
last_bytes=0
progress() {
    local line phase now bytes
    while IFS= read -r line; do
        phase=${line#\[progress\] }
        phase=${phase%% | *}
        if [ "$phase" != "$last_phase" ]; then
            echo "  $phase"
            last_phase=$phase
        fi
    done < <(tail -n +$((shown_lines + 1)) "$work/host.out" | grep '^\[progress\] ' || true)
    shown_lines=$(wc -l <"$work/host.out")
    now=$(date +%s)
    bytes=$(( ($(sim_bytes) - start_bytes) / 1024 ))
    if [ $((now - last_report)) -ge 10 ] && [ "$bytes" -ne "$last_bytes" ]; then
        echo "  ... $bytes KiB read from the instrument"
        last_report=$now
        last_bytes=$bytes
    fi
}

# One import through the host, its dialogs answered by the script; the host's transcript of the
# dialogs is shown when the import fails (an error box shown counts as a failure).
run_import() {
    local script=$1 status=0 began
    began=$(date +%s)
    start_bytes=$(sim_bytes)
    shown_lines=0
    last_phase=""
    last_report=$began
    last_bytes=0
    "$build/bin/zenta-host" --db "$db" --ui "script:$root/tools/$script" message Import \
        >"$work/host.out" 2>&1 &
    host_pid=$!
    while kill -0 "$host_pid" 2>/dev/null; do
        sleep 1
        progress
    done
    wait "$host_pid" || status=$?
    host_pid=""
    progress
    if [ "$status" -ne 0 ]; then
        cat "$work/host.out" >&2
        echo "demo: the import did not run to its end (status $status, see zenta-host --help)" >&2
        exit "$status"
    fi
    echo "  done in $(($(date +%s) - began)) s, $(( ($(sim_bytes) - start_bytes) / 1024 )) KiB read"
}

echo "first import"
run_import demo-import.json
echo "host database after the import:"
summary
table_rows >"$work/rows-first"

echo "second import of the same data set"
run_import demo-import-again.json
echo "host database after the second import:"
summary
table_rows >"$work/rows-second"
if ! diff -U0 "$work/rows-first" "$work/rows-second" >"$work/rows-diff"; then
    echo "demo: the second import changed the number of rows (table rows, before and after):" >&2
    grep '^[-+][^-+]' "$work/rows-diff" >&2
    exit 1
fi
echo "the second import added no row"
echo "what zenta-host db lists:"
"$build/bin/zenta-host" --db "$db" db | sed 's/^/  /'
echo "rows to check against the data set:"
named_rows
