#!/usr/bin/env python3
"""Benchmark of the converter against its floors, in one run.

  run_bench.py CONVERTER DATA_DIR

Generates the inputs into DATA_DIR (once; they are deterministic and kept for later runs),
converts each with the output to a file in a temporary directory, and prints throughput, peak
memory and four ratios with their targets:

  lines     records/s on L records against fig2dev -L eepic on the same 2-point segments
  floor     wall time on the 100 MB mixed drawing against the copy floor of a two-pass
            converter: cat reading the input, and cat writing a file as large as the
            output twice (work file, then output)
  memory    peak RSS on the 100 MB drawing minus peak RSS on a 1 KB drawing
  start-up  mean time of converting a one-record file minus that of /bin/true, 200 runs each

Times come from posix_spawn and wait4 around each run. The peak RSS is what /usr/bin/time
reports as "Maximum resident set size": it has to come from a small parent, because a child
that the benchmark spawned itself would inherit the high-water mark of this Python process.
"""

import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "gen_vxt.py")

MB = 1000 * 1000
MIXED_SIZES = [("1 KB", 1000), ("1 MB", MB), ("10 MB", 10 * MB), ("100 MB", 100 * MB)]
SEGMENTS = 200000
STARTUP_RUNS = 200
# Repeats of each timed run; the best is reported, for the converter, fig2dev and the copy
# floor alike: other work on the machine can only ever add time.
REPEATS = {1000: 21, MB: 15, 10 * MB: 7, 100 * MB: 5}
LINE_REPEATS = 15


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


def spawn(argv, stdout=None, stderr=None):
    """Runs argv once; returns (wall seconds, rusage, exit status)."""
    actions = []
    for fd, target in ((1, stdout), (2, stderr)):
        if target is not None:
            actions.append((os.POSIX_SPAWN_OPEN, fd, target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC,
                            0o644))
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    return wall, usage, os.waitstatus_to_exitcode(status)


def convert(converter, src, out_dir):
    out = os.path.join(out_dir, "out.tex")
    wall, _, rc = spawn([converter, src, out], stderr=os.devnull)
    if rc != 0:
        raise SystemExit("%s failed on %s (exit status %d)" % (converter, src, rc))
    return wall, out


def peak_rss(converter, src, out_dir):
    """Largest "Maximum resident set size" of three runs under /usr/bin/time, in KB."""
    time_tool = "/usr/bin/time"
    if not os.access(time_tool, os.X_OK):
        return None
    report = os.path.join(out_dir, "rss")
    out = os.path.join(out_dir, "out.tex")
    peaks = []
    for _ in range(3):
        _, _, rc = spawn([time_tool, "-f", "%M", "-o", report, converter, src, out],
                         stderr=os.devnull)
        if rc != 0:
            raise SystemExit("%s failed on %s under %s" % (converter, src, time_tool))
        with open(report) as f:
            peaks.append(int(f.read().split()[-1]))
    return max(peaks)


def timed_conversion(converter, src, out_dir, repeats):
    walls = []
    out = None
    for _ in range(repeats):
        wall, out = convert(converter, src, out_dir)
        walls.append(wall)
    return min(walls), out


def copy_floor(src, output, out_dir, repeats):
    """cat reading the input, then cat writing a file as large as the output twice."""
    cat = shutil.which("cat")
    model = os.path.join(out_dir, "floor-model")
    shutil.copyfile(output, model)
    first = os.path.join(out_dir, "floor-1")
    second = os.path.join(out_dir, "floor-2")
    walls = []
    for _ in range(repeats):
        total = 0.0
        for argv, target in (([cat, src], os.devnull), ([cat, model], first),
                             ([cat, first], second)):
            wall, _, rc = spawn(argv, stdout=target)
            if rc != 0:
                raise SystemExit("cat failed")
            total += wall
        walls.append(total)
    return min(walls)


def count_records(path):
    lines = 0
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            lines += block.count(b"\n")
    return lines - 2


def lines_against_fig2dev(converter, lines, fig, out_dir):
    """Best times of the converter on the L records and of fig2dev on the same segments.

    The runs alternate, so that both programs meet the machine in the same state. The
    fig2dev time is None when it is not installed (or fails).
    """
    tool = shutil.which("fig2dev")
    fig_out = os.path.join(out_dir, "fig.tex")
    ours, theirs, failed = [], [], False
    for _ in range(LINE_REPEATS):
        ours.append(convert(converter, lines, out_dir)[0])
        if tool is not None and not failed:
            wall, _, rc = spawn([tool, "-L", "eepic", fig, fig_out], stderr=os.devnull)
            failed = rc != 0
            theirs.append(wall)
    return min(ours), (None if tool is None or failed else min(theirs))


def startup(converter, one, out_dir):
    true = "/bin/true" if os.path.exists("/bin/true") else shutil.which("true")
    out = os.path.join(out_dir, "one.tex")
    base, conv = [], []
    # Interleaved, so that a slow spell of the machine hits both alike.
    for _ in range(STARTUP_RUNS):
        base.append(spawn([true])[0])
        wall, _, rc = spawn([converter, one, out], stderr=os.devnull)
        if rc != 0:
            raise SystemExit("converter failed on the one-record file")
        conv.append(wall)
    return statistics.mean(base), statistics.mean(conv)


def verdict(ok):
    return "met" if ok else "MISSED"


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    converter = os.path.abspath(argv[0])
    data_dir = os.path.abspath(argv[1])
    os.makedirs(data_dir, exist_ok=True)

    mixed = [(label, size, ensure_input(data_dir, "mixed-%d.vxt" % size,
                                        ["mixed", "--bytes", str(size)]))
             for label, size in MIXED_SIZES]
    lines = ensure_input(data_dir, "lines-%d.vxt" % SEGMENTS, ["lines", "--segments", str(SEGMENTS)])
    fig = ensure_input(data_dir, "lines-%d.fig" % SEGMENTS, ["fig", "--segments", str(SEGMENTS)])
    one = ensure_input(data_dir, "one.vxt", ["one"])

    out_dir = tempfile.mkdtemp(prefix="vxtconv-bench-")
    # The converter's work file goes beside the outputs, on the same file system as the floor.
    os.environ["TMPDIR"] = out_dir
    try:
        print("converter: %s" % converter)
        print("times: best of %d to %d runs each (the copy floor as many as the converter; "
              "fig2dev %d, alternating with the L runs); start-up: mean of %d runs"
              % (min(REPEATS.values()), max(REPEATS.values()), LINE_REPEATS, STARTUP_RUNS))
        print("%-14s %10s %10s %9s %12s %9s %9s %7s" % ("input", "bytes", "records", "time s",
                                                        "records/s", "MB/s", "peak KB", "floor"))
        results = {}
        for label, size, path in mixed + [("L only", None, lines)]:
            src_size = os.path.getsize(path)
            records = count_records(path)
            repeats = REPEATS.get(size, LINE_REPEATS)
            convert(converter, path, out_dir)  # warms the page cache
            if size is None:
                wall, fig2dev_wall = lines_against_fig2dev(converter, path, fig, out_dir)
                out = os.path.join(out_dir, "out.tex")
            else:
                wall, out = timed_conversion(converter, path, out_dir, repeats)
            rss = peak_rss(converter, path, out_dir)
            floor = copy_floor(path, out, out_dir, repeats)
            results[label] = (wall, rss, records, floor)
            print("%-14s %10d %10d %9.4f %12.0f %9.1f %9s %6.2fx" % (
                "mixed " + label if size else label, src_size, records, wall, records / wall,
                src_size / MB / wall, "n/a" if rss is None else rss, wall / floor))

        ours = results["L only"][2] / results["L only"][0]
        theirs = None if fig2dev_wall is None else SEGMENTS / fig2dev_wall
        base, conv = startup(converter, one, out_dir)
        big_wall, big_rss, _, big_floor = results["100 MB"]
        small_rss = results["1 KB"][1]

        print()
        print("targets")
        if theirs is None:
            print("  L records/s        %.2f M/s; fig2dev not installed (or failed), no ratio" % (ours / 1e6))
        else:
            ratio = ours / theirs
            print("  L records/s        %.2f M/s vs fig2dev %.2f M/s: %.1fx (target >= 10x) %s" % (
                ours / 1e6, theirs / 1e6, ratio, verdict(ratio >= 10)))
        ratio = big_wall / big_floor
        print("  100 MB wall time   %.3f s vs copy floor %.3f s: %.2fx (target <= 4x) %s" % (
            big_wall, big_floor, ratio, verdict(ratio <= 4)))
        if big_rss is None or small_rss is None:
            print("  peak memory        /usr/bin/time not installed, no figure")
        else:
            grow = big_rss - small_rss
            print("  peak memory        %d KB at 100 MB vs %d KB at 1 KB: %+d KB (target <= 1024 KB)"
                  " %s" % (big_rss, small_rss, grow, verdict(grow <= 1024)))
        extra = (conv - base) * 1000
        print("  start-up           %.2f ms vs /bin/true %.2f ms: %+.2f ms (target <= 3 ms) %s" % (
            conv * 1000, base * 1000, extra, verdict(extra <= 3)))
    finally:
        shutil.rmtree(out_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
