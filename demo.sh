#!/usr/bin/env bash
# Builds the program, makes a demo store in demo-store/ (with its own per-user settings, so
# yours are never touched), runs the unattended deduction export on it and says where its
# output is. Run it again to see a second export find nothing new.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target zolpayroll zol-dbconfig >/dev/null

demo=$PWD/demo-store
export XDG_CONFIG_HOME=$demo/config
export XDG_DATA_HOME=$demo/data
export XDG_RUNTIME_DIR=$demo/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

if [ ! -e "$demo/store/ZOLDemo.sqlite" ]; then
  echo "== Building the demo store"
  "$build_dir/zol-dbconfig" demo "$demo/store"
  echo
fi

echo "== zolpayroll E (the nightly export)"
status=0
"$build_dir/zolpayroll" E || status=$?
echo
if [ "$status" -ne 0 ]; then
  echo "The export failed (exit status $status); the reason is above."
  exit "$status"
fi
echo "Where to look:"
echo "  export file:  $demo/store/export/Deductions.csv"
echo "  run log:      $demo/store/PayRoll.log"
echo "  report PDFs:  $demo/store/export/Payroll Deductions *.pdf"
echo "  settings:     $demo/store/ZOL.INI (the marker is \"Last Invoice in Export Range\")"
echo
echo "With a desktop, the same export through its windows (Payroll, Export Payroll Deductions,"
echo "F10 Accept, then the report in the print preview) on a fresh demo store:"
echo "  rm -rf demo-store && XDG_CONFIG_HOME=$XDG_CONFIG_HOME $build_dir/zol-dbconfig demo $demo/store"
echo "  XDG_CONFIG_HOME=$XDG_CONFIG_HOME $build_dir/zolpayroll"
echo
echo "The employee import runs the same way on the payroll system's list:"
echo "  XDG_CONFIG_HOME=$XDG_CONFIG_HOME $build_dir/zolpayroll I"
echo "Start over with: rm -rf demo-store && ./demo.sh"
