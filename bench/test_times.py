#!/usr/bin/env python3
"""Summed per-test times of test programs, side by side.

Wall-clock on a shared machine says little; GoogleTest's own time of every
test, summed per suite and per program, run in one process each, compares
two builds fairly when both run in the same minute.

  bench/test_times.py BEFORE_PROGRAM AFTER_PROGRAM [--filter=PATTERN]
      runs both at once (offscreen, one process each) and prints, per suite
      and in total, the test count and the seconds of each
  bench/test_times.py --xml BEFORE.xml AFTER.xml
      the same from reports already written with --gtest_output=xml

Each program keeps its own company templates beside it: copy a program to a
folder of its own to compare it with a later build of itself.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def suites(report):
    root = ET.parse(report).getroot()
    return {s.get("name"): (int(s.get("tests")), float(s.get("time"))) for s in root}


def run(programs, extra):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for name in ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"):
        env.pop(name, None)
    folder = tempfile.mkdtemp(prefix="test-times-")
    reports = [os.path.join(folder, f"{i}.xml") for i in range(len(programs))]
    running = [
        subprocess.Popen([p, f"--gtest_output=xml:{r}", *extra], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for p, r in zip(programs, reports)
    ]
    for p in running:
        p.wait()
    return reports


def main(args):
    if args[:1] == ["--xml"]:
        reports = args[1:3]
    else:
        reports = run(args[:2], args[2:])
    before, after = (suites(r) for r in reports)
    print(f"{'suite':60} {'tests':>11} {'seconds':>17}")
    for name in list(before) + [n for n in after if n not in before]:
        b, a = before.get(name, (0, 0.0)), after.get(name, (0, 0.0))
        print(f"{name:60} {b[0]:5} {a[0]:5} {b[1]:8.1f} {a[1]:8.1f}")
    tb, ta = (sum(v[0] for v in s.values()) for s in (before, after))
    sb, sa = (sum(v[1] for v in s.values()) for s in (before, after))
    print(f"{'total':60} {tb:5} {ta:5} {sb:8.1f} {sa:8.1f}")
    if tb and sb:
        print(f"tests x{ta / tb:.2f}, time x{sa / sb:.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
