#!/usr/bin/env bash
# Benchmarks, never part of ./test.sh.
#
#   bench/run.sh export [--sizes 10k,100k,300k,1m] [--provider sqlite|postgres|both] [--runs 3]
#   bench/run.sh import [--sizes 5k,20k,50k] [--runs 3]
#   bench/run.sh all [--runs 3]      every export and import size on SQLite, 100k on PostgreSQL
#   bench/run.sh micro [ARGS]        the record-layer micro benchmarks (Google Benchmark)
#
# export and import time `zolpayroll E` / `zolpayroll I` against the same work written by hand
# in SQL (bench/baseline/), alternately, each run on a fresh copy of a generated store; check
# that both leave the same export bytes and rows; and print one table. Generated SQLite stores
# are kept between runs (ZOL_BENCH_STORES, default build-bench/bench-stores); PostgreSQL stores
# live in a throwaway server that this script starts on 127.0.0.1 and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. ./scripts/packages.sh

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-64}"; }

command=${1:-}
[ -n "$command" ] || usage
shift
case "$command" in
  export|import|all|micro) ;;
  -h|--help|help) usage 0 ;;
  *) echo "bench/run.sh: unknown sub-command $command" >&2; usage ;;
esac

install_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev libsqlite3-dev sqlite3 postgresql time
build_dir=${ZOL_BENCH_BUILD:-build-bench}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOL_BENCH=ON >/dev/null

if [ "$command" = micro ]; then
  cmake --build "$build_dir" -j "$(nproc)" --target zol-bench >/dev/null
  exec "$build_dir/zol-bench" "$@"
fi

sizes=""
provider=sqlite
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --provider) provider=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h|--help) usage 0 ;;
    *) echo "bench/run.sh: unknown option $1" >&2; usage ;;
  esac
done
case "$provider" in sqlite|postgres|both) ;; *) echo "bench/run.sh: --provider is sqlite, postgres or both" >&2; exit 64 ;; esac

cmake --build "$build_dir" -j "$(nproc)" --target zolpayroll zol-benchstore >/dev/null
program=$root/$build_dir/zolpayroll
generator=$root/$build_dir/zol-benchstore
baseline=$root/bench/baseline

stores=${ZOL_BENCH_STORES:-$root/$build_dir/bench-stores}
mkdir -p "$stores/cache"
stores=$(cd "$stores" && pwd)
# Every store is generated and run at this one path, so the absolute paths in its settings
# stay right when a copy is put back there.
run=$stores/run
tmp=$(mktemp -d)
pg_folder=""
pg_bin=""
pg_port=""

cleanup() {
  if [ -n "$pg_folder" ] && [ -e "$pg_folder/data/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" -D "$pg_folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "$pg_folder" ] && rm -rf "$pg_folder"
  rm -rf "$tmp" "$run"
}
trap cleanup EXIT

count() { # 10k -> 10000, 1m -> 1000000
  local s=${1,,}
  case "$s" in
    *k) echo $(( ${s%k} * 1000 )) ;;
    *m) echo $(( ${s%m} * 1000000 )) ;;
    *) echo "$s" ;;
  esac
}

# A generated store is reused while the generator is unchanged and it was made for this path.
stamp() { echo "$run $(sha1sum "$root/bench/store_generator.cpp" | cut -c1-12)"; }

sqlite_store() { # kind size -> cache folder of the SQLite store
  local kind=$1 size=$2 name="sqlite-$1-$2"
  local cached=$stores/cache/$name
  if [ ! -f "$cached/stamp" ] || [ "$(cat "$cached/stamp")" != "$(stamp)" ]; then
    rm -rf "$cached" "$run"
    if [ "$kind" = export ]; then
      "$generator" export --out "$run" --sales "$(count "$size")" >&2
    else
      "$generator" import --out "$run" --employees "$(count "$size")" >&2
    fi
    mv "$run" "$cached"
    stamp >"$cached/stamp"
  fi
  echo "$cached"
}

as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
psql_run() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres "$@"; }

start_postgres() {
  [ -n "$pg_folder" ] && return 0
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  pg_folder=$(mktemp -d)
  [ "$(id -u)" -eq 0 ] && chown postgres: "$pg_folder"
  as_pg "$pg_bin/initdb" -D "$pg_folder/data" -U postgres -A trust -E UTF8 --no-locale >/dev/null
  local attempt
  for attempt in 1 2 3 4 5; do
    pg_port=$(( 20000 + RANDOM % 20000 ))
    # The server's defaults otherwise (fsync on): commits cost what they cost in a store.
    printf "\nport = %s\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%s'\n" \
      "$pg_port" "$pg_folder" | as_pg tee -a "$pg_folder/data/postgresql.conf" >/dev/null
    if as_pg "$pg_bin/pg_ctl" -D "$pg_folder/data" -l "$pg_folder/server.log" -w -t 60 start >/dev/null; then
      echo "PostgreSQL server on 127.0.0.1:$pg_port (cluster in $pg_folder, removed at the end)"
      return 0
    fi
  done
  echo "bench/run.sh: the PostgreSQL server did not start; see $pg_folder/server.log" >&2
  exit 1
}

postgres_store() { # export size -> cache folder; its database is the template pg_<size>
  local size=$1 name="postgres-export-$1"
  local cached=$tmp/$name
  if [ ! -d "$cached" ]; then
    local source
    source=$(sqlite_store export "$size")
    rm -rf "$run"
    psql_run -d postgres -c "DROP DATABASE IF EXISTS zolbench_run" -c "CREATE DATABASE zolbench_run"
    "$generator" export --out "$run" --sales "$(count "$size")" --provider postgres \
      --server "127.0.0.1:$pg_port" --dbname zolbench_run >&2
    # The same rows as the SQLite store, through the server's own bulk loader.
    local table
    for table in Names SALESHEAD1 SALESITEM1; do
      sqlite3 -csv "$source/data/ZOLBench.sqlite" "SELECT * FROM $table" \
        | psql_run -d zolbench_run -c "\\copy $table FROM STDIN WITH (FORMAT csv)"
    done
    psql_run -d zolbench_run -c "ANALYZE"
    psql_run -d postgres -c "ALTER DATABASE zolbench_run RENAME TO \"pg_$size\""
    mv "$run" "$cached"
  fi
  echo "$cached"
}

restore() { # provider size cache
  rm -rf "$run"
  cp -a "$3" "$run"
  if [ "$1" = postgres ]; then
    psql_run -d postgres -c "DROP DATABASE IF EXISTS zolbench_run" -c "CREATE DATABASE zolbench_run TEMPLATE \"pg_$2\""
  fi
}

# Runs a command under /usr/bin/time; appends "seconds kilobytes" to $1.
timed() {
  local out=$1 log=$2
  shift 2
  if ! /usr/bin/time -f '%e %M' -o "$tmp/time" "$@" >"$log" 2>&1; then
    echo "bench/run.sh: failed: $*" >&2
    tail -20 "$log" >&2
    exit 1
  fi
  cat "$tmp/time" >>"$out"
}

run_program() { # job log
  (
    cd "$run"
    export XDG_CONFIG_HOME=$run/config XDG_DATA_HOME=$run/xdg-data XDG_RUNTIME_DIR=$run/xdg-runtime
    export QT_QPA_PLATFORM=offscreen ZOL_PHASE_TIMES=1
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    timed "$tmp/program.times" "$2" "$program" "$1"
  )
}

run_baseline() { # provider job log
  local script=$baseline/$2_$1.sql
  if [ "$1" = sqlite ]; then
    (cd "$run/data/export" && timed "$tmp/baseline.times" "$3" sqlite3 -init /dev/null ../ZOLBench.sqlite ".read $script")
  else
    (cd "$run/data/export" && timed "$tmp/baseline.times" "$3" \
      env PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres -d zolbench_run -f "$script")
  fi
}

# What a run leaves that both must leave alike: the export file, the payment sales (less
# their date and time), the item lines (less their date) and every account.
outcome() { # provider job first-new-saleid -> file
  local query_heads="SELECT * FROM SALESHEAD1 WHERE SALEID >= $3 ORDER BY SALEID"
  local query_items="SELECT * FROM SALESITEM1 WHERE SaleID >= $3 ORDER BY SaleID, LineNum"
  local query_names="SELECT * FROM Names ORDER BY NameID"
  local blank="UPDATE SALESHEAD1 SET SaleDate = '', time = 0 WHERE SALEID >= $3; UPDATE SALESITEM1 SET SaleDate = '' WHERE SaleID >= $3;"
  {
    [ "$2" = export ] && { echo "== Deductions.csv"; cat "$run/data/export/Deductions.csv"; }
    if [ "$1" = sqlite ]; then
      sqlite3 -init /dev/null "$run/data/ZOLBench.sqlite" "$blank" ".mode quote" "$query_heads" "$query_items" "$query_names"
    else
      psql_run -d zolbench_run -At -c "$blank" -c "$query_heads" -c "$query_items" -c "$query_names"
    fi
  }
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Phase times the program prints as lines "phase NAME: SECONDS s": the median of each.
phases() {
  local pairs name out=""
  pairs=$(grep -hE '^phase [A-Za-z0-9_-]+: [0-9.]+ s$' "$tmp"/program-*.log 2>/dev/null | awk '{ sub(":", "", $2); print $2, $3 }')
  [ -n "$pairs" ] || return 0
  for name in $(echo "$pairs" | awk '!seen[$1]++ { print $1 }'); do
    out="$out${out:+, }$name $(echo "$pairs" | awk -v n="$name" '$1 == n { print $2 }' | median)"
  done
  echo "$out"
}

rows=()
measure() { # provider job size
  local provider=$1 job=$2 size=$3 cache
  if [ "$provider" = postgres ]; then
    start_postgres
    cache=$(postgres_store "$size")
  else
    cache=$(sqlite_store "$job" "$size")
  fi
  local first_new
  first_new=$(( $(sqlite3 "$(sqlite_store "$job" "$size")/data/ZOLBench.sqlite" "SELECT max(SALEID) FROM SALESHEAD1") + 1 ))
  rm -f "$tmp"/program.times "$tmp"/baseline.times "$tmp"/program-*.log
  local letter=E
  [ "$job" = import ] && letter=I
  local i
  for (( i = 1; i <= runs; i++ )); do
    restore "$provider" "$size" "$cache"
    run_program "$letter" "$tmp/program-$i.log"
    [ "$i" -eq 1 ] && outcome "$provider" "$job" "$first_new" >"$tmp/program.outcome"
    restore "$provider" "$size" "$cache"
    run_baseline "$provider" "$job" "$tmp/baseline-$i.log"
    [ "$i" -eq 1 ] && outcome "$provider" "$job" "$first_new" >"$tmp/baseline.outcome"
  done
  local same="same output"
  if ! cmp -s "$tmp/program.outcome" "$tmp/baseline.outcome"; then
    same="OUTPUT DIFFERS"
    mkdir -p "$stores/differences"
    cp "$tmp/program.outcome" "$stores/differences/$provider-$job-$size.program"
    cp "$tmp/baseline.outcome" "$stores/differences/$provider-$job-$size.baseline"
    echo "bench/run.sh: $provider $job $size: the program and the SQL left different results; compare the files in $stores/differences" >&2
  fi
  local program_s baseline_s memory_mb ratio what posted
  program_s=$(cut -d' ' -f1 "$tmp/program.times" | median)
  baseline_s=$(cut -d' ' -f1 "$tmp/baseline.times" | median)
  memory_mb=$(cut -d' ' -f2 "$tmp/program.times" | sort -n | tail -1 | awk '{ printf "%d MB", $1 / 1024 + 0.5 }')
  ratio=$(awk -v p="$program_s" -v b="$baseline_s" 'BEGIN { printf (b > 0 ? "%.1f×" : "-"), p / b }')
  if [ "$job" = export ]; then
    posted=$(sed -n 's/^Employees posted: *\([0-9]*\).*/\1/p' "$tmp/program-1.log" | head -1)
    what="export, $size sales (${posted:-?} employees posted)"
  else
    what="import, $size employees (+30k customers)"
  fi
  [ "$provider" = postgres ] && what="$what, PostgreSQL"
  local phase report_s work_ratio
  phase=$(phases)
  # The report's PDF is a cost of its own (it grows with its pages, and the SQL makes none):
  # the work is compared without it.
  report_s=$({ grep -hE '^phase report: [0-9.]+ s$' "$tmp"/program-*.log 2>/dev/null || true; } | awk '{ print $3 }' | median)
  work_ratio=$(awk -v p="$program_s" -v r="${report_s:-0}" -v b="$baseline_s" 'BEGIN { printf (b > 0 ? "%.1f×" : "-"), (p - r) / b }')
  rows+=("| $what | ${program_s} s | ${baseline_s} s | $ratio | $work_ratio | $memory_mb | ${phase:--} | $same |")
  echo "${rows[-1]}"
}

echo "Stores: $stores/cache (generated once, kept; remove the folder to start over)"
echo "Runs: $runs of each, alternately, each on a fresh copy in $run"
failed=0
case "$command" in
  export)
    [ "$provider" = both ] && providers="sqlite postgres" || providers=$provider
    for p in $providers; do
      for s in $(echo "${sizes:-10k,100k,300k,1m}" | tr ',' ' '); do measure "$p" export "$s"; done
    done ;;
  import)
    [ "$provider" = sqlite ] || { echo "bench/run.sh: the import baseline is written for SQLite" >&2; exit 64; }
    for s in $(echo "${sizes:-5k,20k,50k}" | tr ',' ' '); do measure sqlite import "$s"; done ;;
  all)
    for s in 10k 100k 300k 1m; do measure sqlite export "$s"; done
    measure postgres export 100k
    for s in 5k 20k 50k; do measure sqlite import "$s"; done ;;
esac

echo
echo "$(date +%Y-%m-%d), commit $(git rev-parse --short HEAD), $(nproc) cores"
echo
echo "| work | program | SQL | ratio | ratio without the report | program peak memory | program phases (s) | check |"
echo "|---|---|---|---|---|---|---|---|"
for r in "${rows[@]}"; do
  echo "$r"
  case "$r" in *"OUTPUT DIFFERS"*) failed=1 ;; esac
done
exit "$failed"
