#!/usr/bin/env bash
# The long fuzz run: builds the fuzz targets (scripts/build.sh fuzz) and runs them one after the other, each until it
# has tried 10 million inputs or used its share of the time given in seconds (default 3600: an hour in all; a target
# done early leaves its time to the rest). Prints for each target the inputs tried, the seconds, the coverage reached
# (libFuzzer's edges "cov" and features "ft") and what it found. The corpus grows in build-fuzz/fuzz/long/, findings
# land in build-fuzz/fuzz/findings/ and each target's output in build-fuzz/fuzz/logs/. Exits with 1 when a target
# found something.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-3600}
bash scripts/setup.sh
bash scripts/build.sh fuzz

work=build-fuzz/fuzz
mkdir -p "$work/long" "$work/findings" "$work/logs"
targets=()
for seeds in fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done

found=0
summary=$(printf '%-20s %12s %8s %7s %7s  %s\n' target inputs seconds cov ft result)
left=${#targets[@]}
start=$SECONDS
for name in "${targets[@]}"; do
    share=$(((budget - (SECONDS - start)) / left))
    ((share > 0)) || share=1
    left=$((left - 1))
    options=(-runs=10000000 -max_total_time="$share" -timeout=25 -print_final_stats=1
        -artifact_prefix="$work/findings/$name-")
    [[ -f fuzz/corpus/$name.dict ]] && options+=(-dict="fuzz/corpus/$name.dict")
    mkdir -p "$work/long/$name"
    began=$SECONDS
    result=clean
    if ! "build-fuzz/fuzz_$name" "${options[@]}" "$work/long/$name" "fuzz/corpus/$name" >"$work/logs/$name.log" 2>&1; then
        result="FOUND: $(grep -m1 -E 'Broken promise|ERROR: [A-Za-z]+Sanitizer|runtime error|ERROR: libFuzzer' \
            "$work/logs/$name.log" || echo 'see log')"
        found=1
    fi
    inputs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/logs/$name.log" | grep -o '[0-9]*$' || echo '?')
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/logs/$name.log" | tail -1 || true)
    read -r _ cov _ ft <<<"${coverage:-cov: ? ft: ?}"
    summary+=$'\n'$(printf '%-20s %12s %8s %7s %7s  %s' "$name" "$inputs" $((SECONDS - began)) "$cov" "$ft" "$result")
done
echo "$summary"
exit $found
