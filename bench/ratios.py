#!/usr/bin/env python3
"""Prints a table of medians and ratios from Google Benchmark JSON output.

A benchmark named BM_X_<Baseline>/N is the baseline of BM_X/N, measured in
the same run; the ratio is subject median / baseline median (real time).
"""
import json
import sys


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            out[b["run_name"]] = (b["real_time"], b["time_unit"])
    return out


def main():
    table = medians(sys.argv[1])
    # A move or an edit costs a small part of the save that follows it.
    targets = {"BM_Load": 1.5, "BM_Save": 1.5, "BM_StartPage": 2.0, "BM_Move": 0.05,
               "BM_Replace": 0.05}
    print(f"{'measure':<34}{'median':>12}{'baseline':>30}{'median':>12}{'ratio':>8}{'target':>8}")
    for name, (time, unit) in table.items():
        subject, _, size = name.partition("/")
        if subject not in targets:
            continue
        for base_name, (base_time, base_unit) in table.items():
            b_subject, _, b_size = base_name.partition("/")
            if b_size == size and b_subject.startswith(subject + "_"):
                ratio = time / base_time
                mark = "ok" if ratio <= targets[subject] else "OVER"
                print(f"{name:<34}{time:>9.3f} {unit}{b_subject.removeprefix(subject + '_') + '/' + size:>30}"
                      f"{base_time:>9.3f} {base_unit}{ratio:>8.2f}{'<=' + str(targets[subject]):>6} {mark}")


if __name__ == "__main__":
    main()
