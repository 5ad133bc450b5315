#!/usr/bin/env bash
# The main job: the instrument simulator on a pseudo-terminal with the realistic data set, entered
# as COM5; the host with a fresh database imports from it through the import menu command, the
# dialogs answered by tools/demo-import.json; then a summary of what the host database holds.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zenta-demo.XXXXXX")
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Everything the run writes stays in the work folder: drive C:, settings, the port map.
export ZENTA_DRIVE_C="$work/C" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export ZENTA_SERIAL_MAP="$work/serial-ports" ZENTA_SERIAL_SCAN=0
mkdir -p "$ZENTA_DRIVE_C" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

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
status=0
"$build/bin/zenta-host" --db "$db" --ui "script:$root/tools/demo-import.json" message Import || status=$?

echo "host database after the import:"
sqlite3 "$db" <<'SQL'
.mode list
SELECT '  installations: ' || (SELECT COUNT(*) FROM EI_Facility);
SELECT '  cabinets:      ' || (SELECT COUNT(*) FROM EI_Distributor);
SELECT '  circuits:      ' || (SELECT COUNT(*) FROM EI_Circuit);
SELECT '  results:       ' || (SELECT COUNT(*) FROM EI_TRI_Result);
SELECT '  defects:       ' || (SELECT COUNT(*) FROM EI_TRI_Defect);
SQL
if [ "$status" -ne 0 ]; then echo "demo: the import did not run to its end (status $status)" >&2; fi
exit "$status"
