#!/usr/bin/env python3
"""Benchmark of the converter against its floors and rivals, side by side in one run.

  run_bench.py CONVERTER DATA_DIR [--peak-rss TOOL] [--baseline BINARY] [--quick]

Generates the inputs into DATA_DIR (once; they are deterministic and kept for later runs),
converts each with the output to a file in a temporary directory, and prints one table of
ratios against their goals:

  floor     the 100 MB mixed drawing against the copy floor of a two-pass converter: the same
            bytes read (cat of the input), written to a work file and read back and written
            out (cat of a file as large as the output, twice)
  fig2dev   200,000 L records against fig2dev -L eepic on the same 200,000 segments
  strings   the string-heavy 10 MB drawing against BINARY (an earlier build of the converter)
  kanji     the same drawing with --kanji=sjis against no option
  memory    peak RSS on the 100 MB drawing minus peak RSS on a 1 KB drawing
  start-up  one tiny figure to standard output, minus /bin/true

The two sides of a ratio run alternately, each pair in turn order swapped, and the figure is
the median of the pairs' ratios (the spread, lowest to highest pair, follows it): a busy
machine slows both sides of a pair alike. Where valgrind is installed, every ratio of two
programs is also given in instructions (callgrind), which do not depend on the load.

The peak RSS is the ru_maxrss that wait4 reports for a direct child of TOOL (bench/peak_rss.c,
built by `make bench`); it resolves a page. A child of this Python process would report
Python's own high-water mark, which the kernel carries over at exec.
"""

import argparse
import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "gen_vxt.py")

MB = 1000 * 1000
SEGMENTS = 200000
STRINGS_BYTES = 10 * MB
# Pairs of runs per ratio (the --quick ones in brackets).
PAIRS = {"floor": (9, 3), "fig2dev": (21, 5), "strings": (21, 5), "kanji": (21, 5),
         "startup": (200, 50)}
RSS_RUNS = 3


def generator_tag():
    with open(GENERATOR, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


def ensure_input(data_dir, name, args):
    """Generates DATA_DIR/name unless a file from the same generator is there already."""
    path = os.path.join(data_dir, name)
    stamp = path + ".tag"
    tag = generator_tag() + " " + " ".join(args)
    if os.path.exists(path) and os.path.exists(stamp):
        with open(stamp) as f:
            if f.read() == tag:
                return path
    subprocess.run([sys.executable, GENERATOR] + args + [path], check=True)
    with open(stamp, "w") as f:
        f.write(tag)
    return path


def spawn(argv, stdout=None, stderr=os.devnull):
    """Runs argv once; returns (wall seconds, exit status)."""
    actions = []
    for fd, target in ((1, stdout), (2, stderr)):
        if target is not None:
            actions.append((os.POSIX_SPAWN_OPEN, fd, target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC,
                            0o644))
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    wall = time.perf_counter() - start
    return wall, os.waitstatus_to_exitcode(status)


def run_ok(argv, stdout=None):
    wall, rc = spawn(argv, stdout=stdout)
    if rc != 0:
        raise SystemExit("%s failed (exit status %d)" % (" ".join(argv), rc))
    return wall


class Pair:
    """Two sides of a ratio, run alternately; each side a function that returns its seconds."""

    def __init__(self, name, ours, theirs):
        self.name, self.ours, self.theirs = name, ours, theirs
        self.a, self.b = [], []

    def run(self, pairs):
        self.ours()
        self.theirs()  # warms the page cache for both
        for i in range(pairs):
            if i % 2 == 0:
                self.a.append(self.ours())
                self.b.append(self.theirs())
            else:
                self.b.append(self.theirs())
                self.a.append(self.ours())
        return self

    def ratio(self):
        return statistics.median(x / y for x, y in zip(self.a, self.b))

    def spread(self):
        ratios = [x / y for x, y in zip(self.a, self.b)]
        return min(ratios), max(ratios)


def instructions(argv, out_dir):
    """Instructions of one run under callgrind, or None without valgrind."""
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        return None
    log = os.path.join(out_dir, "callgrind.log")
    cmd = [valgrind, "--tool=callgrind", "--callgrind-out-file=" + os.path.join(out_dir, "cg.out"),
           "--log-file=" + log] + argv
    run_ok(cmd)
    with open(log) as f:
        m = re.search(r"Collected : (\d+)", f.read())
    return int(m.group(1)) if m else None


def instruction_ratio(ours, theirs, out_dir):
    a = instructions(ours, out_dir)
    b = instructions(theirs, out_dir) if a is not None else None
    return None if a is None or b is None else (a, b)


def peak_rss(tool, argv, out_dir):
    """Largest peak RSS in KB of RSS_RUNS runs of argv as a direct child of tool."""
    report = os.path.join(out_dir, "rss")
    peaks = []
    for _ in range(RSS_RUNS):
        run_ok([tool] + argv, stdout=report)
        with open(report) as f:
            peaks.append(int(f.read().split()[-1]))
    return max(peaks)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("converter")
    parser.add_argument("data_dir")
    parser.add_argument("--peak-rss", help="the peak_rss tool (bench/peak_rss.c)")
    parser.add_argument("--baseline", help="an earlier build of the converter, for the strings row")
    parser.add_argument("--quick", action="store_true", help="fewer pairs, for a first look")
    args = parser.parse_args(argv)
    pick = 1 if args.quick else 0
    conv = os.path.abspath(args.converter)
    data_dir = os.path.abspath(args.data_dir)
    os.makedirs(data_dir, exist_ok=True)

    small = ensure_input(data_dir, "mixed-1000.vxt", ["mixed", "--bytes", "1000"])
    mixed10 = ensure_input(data_dir, "mixed-%d.vxt" % (10 * MB), ["mixed", "--bytes", str(10 * MB)])
    big = ensure_input(data_dir, "mixed-%d.vxt" % (100 * MB), ["mixed", "--bytes", str(100 * MB)])
    lines = ensure_input(data_dir, "lines-%d.vxt" % SEGMENTS, ["lines", "--segments", str(SEGMENTS)])
    fig = ensure_input(data_dir, "lines-%d.fig" % SEGMENTS, ["fig", "--segments", str(SEGMENTS)])
    strings = ensure_input(data_dir, "strings-%d.vxt" % STRINGS_BYTES,
                           ["strings", "--bytes", str(STRINGS_BYTES)])
    one = ensure_input(data_dir, "one.vxt", ["one"])

    out_dir = tempfile.mkdtemp(prefix="vxtconv-bench-")
    # The converter's work file goes beside the outputs, on the same file system as the floor.
    os.environ["TMPDIR"] = out_dir
    out = os.path.join(out_dir, "out.tex")
    rows = []  # (work, now, goal, met, instructions)
    try:
        print("converter: %s" % conv)
        cat = shutil.which("cat")
        model = os.path.join(out_dir, "floor-model")
        run_ok([conv, big, out])
        shutil.copyfile(out, model)
        work, second = os.path.join(out_dir, "floor-1"), os.path.join(out_dir, "floor-2")

        def floor():
            return (run_ok([cat, big], stdout=os.devnull) + run_ok([cat, model], stdout=work) +
                    run_ok([cat, work], stdout=second))

        p = Pair("floor", lambda: run_ok([conv, big, out]), floor).run(PAIRS["floor"][pick])
        os.unlink(model)
        rows.append(("100 MB mixed drawing / copy floor", p, 2.0, None,
                     "%.3f s vs %.3f s" % (statistics.median(p.a), statistics.median(p.b))))

        fig2dev = shutil.which("fig2dev")
        if fig2dev:
            fig_out = os.path.join(out_dir, "fig.tex")
            p = Pair("fig2dev", lambda: run_ok([conv, lines, out]),
                     lambda: run_ok([fig2dev, "-L", "eepic", fig, fig_out])).run(PAIRS["fig2dev"][pick])
            ins = instruction_ratio([conv, lines, out], [fig2dev, "-L", "eepic", fig, fig_out], out_dir)
            rows.append(("200,000 L records / fig2dev -L eepic", p, 0.08, ins,
                         "%.1f ms vs %.1f ms" % (1000 * statistics.median(p.a),
                                                 1000 * statistics.median(p.b))))
        else:
            rows.append(("200,000 L records / fig2dev -L eepic", None, 0.08, None,
                         "fig2dev not installed"))

        if args.baseline:
            base = os.path.abspath(args.baseline)
            base_out = os.path.join(out_dir, "base.tex")
            p = Pair("strings", lambda: run_ok([conv, strings, out]),
                     lambda: run_ok([base, strings, base_out])).run(PAIRS["strings"][pick])
            ins = instruction_ratio([conv, strings, out], [base, strings, base_out], out_dir)
            rows.append(("10 MB strings / baseline binary", p, 1.0, ins,
                         "%.1f ms vs %.1f ms" % (1000 * statistics.median(p.a),
                                                 1000 * statistics.median(p.b))))
        else:
            rows.append(("10 MB strings / baseline binary", None, 1.0, None, "no --baseline given"))

        kanji_out = os.path.join(out_dir, "kanji.tex")
        p = Pair("kanji", lambda: run_ok([conv, strings, kanji_out, "--kanji=sjis"]),
                 lambda: run_ok([conv, strings, out])).run(PAIRS["kanji"][pick])
        ins = instruction_ratio([conv, strings, kanji_out, "--kanji=sjis"], [conv, strings, out],
                                out_dir)
        rows.append(("--kanji=sjis / no option, 10 MB strings", p, 1.10, ins,
                     "%.1f ms vs %.1f ms" % (1000 * statistics.median(p.a),
                                             1000 * statistics.median(p.b))))

        if args.peak_rss:
            tool = os.path.abspath(args.peak_rss)
            own = peak_rss(tool, [shutil.which("true") or "/bin/true"], out_dir)
            low = peak_rss(tool, [conv, small, out], out_dir)
            high = peak_rss(tool, [conv, big, out], out_dir)
            rows.append(("peak RSS growth, 1 KB -> 100 MB (KiB)", high - low, 1024, None,
                         "%d KiB vs %d KiB (the tool sees down to %d KiB)" % (high, low, own)))
        else:
            rows.append(("peak RSS growth, 1 KB -> 100 MB (KiB)", None, 1024, None,
                         "no --peak-rss given"))

        true = shutil.which("true") or "/bin/true"
        screen = os.path.join(out_dir, "screen.tex")
        p = Pair("startup", lambda: run_ok([conv, one], stdout=screen),
                 lambda: run_ok([true])).run(PAIRS["startup"][pick])
        extra = 1000 * (statistics.median(p.a) - statistics.median(p.b))
        rows.append(("start-up over /bin/true, tiny figure to stdout (ms)", extra, 3.0, None,
                     "%.2f ms vs %.2f ms" % (1000 * statistics.median(p.a),
                                             1000 * statistics.median(p.b))))

        ins10 = instructions([conv, mixed10, out], out_dir)
        records = sum(1 for _ in open(mixed10, "rb")) - 2
    finally:
        shutil.rmtree(out_dir, ignore_errors=True)

    print()
    print("%-52s %14s %12s %6s  %-8s %s" % ("work", "now", "spread", "goal", "", "instructions"))
    for work, value, goal, ins, detail in rows:
        if value is None:
            print("%-52s %14s %12s %6s  %-8s %s" % (work, "n/a", "", "<= %g" % goal, "", detail))
            continue
        if isinstance(value, Pair):
            now, (lo, hi) = value.ratio(), value.spread()
            shown, spread = "%.3f" % now, "%.2f-%.2f" % (lo, hi)
        else:
            now, shown, spread = value, "%+.2f" % value if isinstance(value, float) else "%+d" % value, ""
        verdict = "met" if now <= goal else "MISSED"
        ins_text = "" if ins is None else "%.3f (%d / %d)" % (ins[0] / ins[1], ins[0], ins[1])
        print("%-52s %14s %12s %6s  %-8s %s" % (work, shown, spread, "<= %g" % goal, verdict, ins_text))
        print("%-52s %s" % ("", detail))
    if ins10 is not None:
        print()
        print("mixed 10 MB drawing: %d instructions, %.0f per record" % (ins10, ins10 / records))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
