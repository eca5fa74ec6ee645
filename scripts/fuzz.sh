#!/usr/bin/env bash
# The long fuzz run: builds the fuzz targets (scripts/build.sh fuzz) and runs them one after the other, each until it
# has tried 10 million inputs or used its share of the time given in seconds (default 3600: an hour in all). Time a
# target leaves unused goes to the targets still short of 10 million, in further rounds that go on from their corpus,
# until the time is used up. Names after the seconds run those targets alone. Prints for each target the inputs tried,
# the seconds, the coverage reached (libFuzzer's edges "cov" and features "ft") and what it found. The corpus grows in
# build-fuzz/fuzz/long/, findings land in build-fuzz/fuzz/findings/ and each target's output in build-fuzz/fuzz/logs/.
# Exits with 1 when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-3600}
shift || true
bash scripts/setup.sh
bash scripts/build.sh fuzz

goal=10000000
work=build-fuzz/fuzz
mkdir -p "$work/long" "$work/findings" "$work/logs"
targets=("$@")
if ((${#targets[@]} == 0)); then
    for seeds in fuzz/corpus/*/; do
        targets+=("$(basename "$seeds")")
    done
fi

declare -A inputs seconds coverage result
for name in "${targets[@]}"; do
    inputs[$name]=0 seconds[$name]=0 coverage[$name]="? ?" result[$name]=clean
    : >"$work/logs/$name.log"
done

# One run of a target for its share of the time, adding to its totals; false when it found something.
run() {
    local name=$1 share=$2 log="$work/logs/$1.log" began=$SECONDS
    local options=(-runs=$((goal - inputs[$name])) -max_total_time="$share" -timeout=25 -print_final_stats=1
        -artifact_prefix="$work/findings/$name-")
    [[ -f fuzz/corpus/$name.dict ]] && options+=(-dict="fuzz/corpus/$name.dict")
    mkdir -p "$work/long/$name"
    local status=0
    "build-fuzz/fuzz_$name" "${options[@]}" "$work/long/$name" "fuzz/corpus/$name" >"$log.round" 2>&1 || status=$?
    cat "$log.round" >>"$log"
    seconds[$name]=$((seconds[$name] + SECONDS - began))
    local executed
    executed=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log.round" | grep -o '[0-9]*$' || echo 0)
    inputs[$name]=$((inputs[$name] + executed))
    local reached
    reached=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log.round" | tail -1 || true)
    [[ -n $reached ]] && coverage[$name]=$(awk '{print $2, $4}' <<<"$reached")
    rm -f "$log.round"
    if ((status != 0)); then
        result[$name]="FOUND: $(grep -m1 -E 'Broken promise|ERROR: [A-Za-z]+Sanitizer|runtime error|ERROR: libFuzzer' \
            "$log" || echo 'see log')"
        return 1
    fi
}

found=0
start=$SECONDS
pending=("${targets[@]}")
while ((${#pending[@]} > 0 && budget - (SECONDS - start) > 0)); do
    short=()
    left=${#pending[@]}
    for name in "${pending[@]}"; do
        share=$(((budget - (SECONDS - start)) / left))
        left=$((left - 1))
        ((share > 0)) || continue
        if ! run "$name" "$share"; then
            found=1
        elif ((inputs[$name] < goal)); then
            short+=("$name")
        fi
    done
    pending=("${short[@]}")
done

printf '%-20s %12s %8s %7s %7s  %s\n' target inputs seconds cov ft result
for name in "${targets[@]}"; do
    read -r cov ft <<<"${coverage[$name]}"
    printf '%-20s %12s %8s %7s %7s  %s\n' "$name" "${inputs[$name]}" "${seconds[$name]}" "$cov" "$ft" \
        "${result[$name]}"
done
exit $found
