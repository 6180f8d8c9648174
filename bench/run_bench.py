#!/usr/bin/env python3
"""Benchmark of the converter against its floors and rivals, side by side in one run.

  run_bench.py CONVERTER DATA_DIR [--floors TOOL] [--peak-rss TOOL] [--baseline BINARY]
               [--flush] [--no-gigabyte] [--quick] [--markdown FILE]

Generates the inputs into DATA_DIR (once; they are deterministic and kept for later runs),
converts each with the output to a file in a temporary directory, which is TMPDIR too, and
prints one table of ratios against their goals. Every output replaces the one of the run before.

  stdout    the 100 MB mixed drawing to standard output, a file (> out.tex), and through a
            pipe to cat (| cat > /dev/null), each against the same drawing to a named output
  auto      --kanji=auto against --kanji=sjis on the string-heavy drawing, and whether
            --kanji=auto converts the drawing from a pipe (a FIFO) to the bytes of --kanji=sjis
  floors    the 100 MB mixed drawing against three floors:
              copy floor        cat of the input, cat of a file as large as the output into a
                                work file, cat of that into the output: three processes
              read-and-write    TOOL read-write: the input read and the output written once,
                                as the converter places a new output, in one process
              two-pass          TOOL two-pass: the same with a work file between, written and
                                read back, in one process: the converter without its logic
  1 GB      a 1 GB mixed drawing against the 100 MB one (left out with --no-gigabyte)
  fig2dev   200,000 L records against fig2dev -L eepic on the same 200,000 segments
  strings   the string-heavy 10 MB drawing against BINARY (an earlier build of the converter)
  kanji     the same drawing with --kanji=sjis against no option
  svg       --svg against the LaTeX picture, 100 MB mixed (where the converter has --svg)
  memory    peak RSS on the 100 MB drawing minus peak RSS on a 1 KB drawing
  start-up  one tiny figure to standard output, minus /bin/true
  flush     the read-and-write floor with --flush minus the same without, for a small figure
            and the 100 MB drawing: what the converter's flush of its output costs

The floors write the output's bytes without flushing them; with --flush they flush the output
before it takes the old one's place (cat's with sync FILE), as the converter does.

The two sides of a ratio run alternately, each pair in turn order swapped, and the figure is
the median of the pairs' ratios (the spread, lowest to highest pair, follows it): a busy
machine slows both sides of a pair alike. Where valgrind is installed, the ratios of two
programs that do the same work are also given in instructions (callgrind), which do not
depend on the load.

The peak RSS is the ru_maxrss that wait4 reports for a direct child of TOOL (bench/peak_rss.c,
built by `make bench`); it resolves a page. A child of this Python process would report
Python's own high-water mark, which the kernel carries over at exec.

--markdown FILE writes the table as Markdown, with the date, the commit and the machine, for
doc/performance.md.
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
GB = 1000 * MB
# Pairs of runs per ratio, and with --quick.
PAIRS = {"floor": (9, 3), "stdout": (9, 3), "gigabyte": (5, 2), "fig2dev": (21, 5),
         "strings": (21, 5), "kanji": (21, 5), "svg": (9, 3), "startup": (200, 50),
         "flush": (9, 3), "flush-small": (41, 11)}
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


def file_actions(stdin=None, stdout=None, stderr=os.devnull):
    """posix_spawn file actions: a path is opened (for writing on 1 and 2), a number dup2'd."""
    actions = []
    for fd, target in ((0, stdin), (1, stdout), (2, stderr)):
        if isinstance(target, int):
            actions.append((os.POSIX_SPAWN_DUP2, target, fd))
        elif target is not None:
            flags = os.O_RDONLY if fd == 0 else os.O_WRONLY | os.O_CREAT | os.O_TRUNC
            actions.append((os.POSIX_SPAWN_OPEN, fd, target, flags, 0o644))
    return actions


def start(argv, **where):
    return os.posix_spawn(argv[0], argv, os.environ, file_actions=file_actions(**where))


# The system time of every child that finish has waited for, in order.
SYSTEM_TIMES = []


def finish(pid):
    _, status, usage = os.wait4(pid, 0)
    SYSTEM_TIMES.append(usage.ru_stime)
    return os.waitstatus_to_exitcode(status)


def spawn(argv, stdout=None, stderr=os.devnull):
    """Runs argv once; returns (wall seconds, exit status)."""
    begin = time.perf_counter()
    rc = finish(start(argv, stdout=stdout, stderr=stderr))
    return time.perf_counter() - begin, rc


def run_ok(argv, stdout=None):
    wall, rc = spawn(argv, stdout=stdout)
    if rc != 0:
        raise SystemExit("%s failed (exit status %d)" % (" ".join(argv), rc))
    return wall


def run_piped(argv, reader):
    """Runs argv | reader once; returns the wall seconds until both have ended."""
    r, w = os.pipe()
    begin = time.perf_counter()
    try:
        writer_pid = start(argv, stdout=w)
        reader_pid = start(reader, stdin=r, stdout=os.devnull)
    finally:
        os.close(r)
        os.close(w)
    rcs = finish(writer_pid), finish(reader_pid)
    wall = time.perf_counter() - begin
    if rcs != (0, 0):
        raise SystemExit("%s | %s failed (exit statuses %s)" % (" ".join(argv), " ".join(reader), rcs))
    return wall


def convert_from_fifo(conv, source, out_dir, out, options):
    """Converts source fed through a FIFO; returns the converter's exit status."""
    fifo = os.path.join(out_dir, "pipe.vxt")
    if os.path.exists(fifo):
        os.unlink(fifo)
    os.mkfifo(fifo)
    # Opened for reading and writing, the FIFO never blocks its opener: cat gets it as its
    # standard output whether or not the converter ever opens it.
    end = os.open(fifo, os.O_RDWR)
    try:
        cat_pid = start([shutil.which("cat"), source], stdout=end)
    finally:
        os.close(end)
    rc = finish(start([conv, fifo, out] + options))
    # cat holds the FIFO's reading side too, so it waits rather than ending when nobody reads.
    try:
        os.kill(cat_pid, 9)
    except ProcessLookupError:
        pass
    finish(cat_pid)
    os.unlink(fifo)
    return rc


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

    def times(self):
        a, b = statistics.median(self.a), statistics.median(self.b)
        if max(a, b) >= 1:
            return "%.3f s vs %.3f s" % (a, b)
        return "%.1f ms vs %.1f ms" % (1000 * a, 1000 * b)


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


class Row:
    """One line of the table: a Pair, a number or a verdict, against its goal."""

    def __init__(self, work, value, goal, detail="", ins=None, unit=""):
        self.work, self.value, self.goal, self.detail, self.ins = work, value, goal, detail, ins
        self.unit = unit

    def shown(self):
        """(value, spread, verdict) as text."""
        if self.value is None:
            return "n/a", "", ""
        if isinstance(self.value, str):
            return self.value, "", "met" if self.value == self.goal else "MISSED"
        if isinstance(self.value, Pair):
            now, (lo, hi) = self.value.ratio(), self.value.spread()
            text, spread = "%.3f" % now, "%.2f-%.2f" % (lo, hi)
        else:
            now, spread = self.value, ""
            text = ("%+.2f" % now if isinstance(now, float) else "%+d" % now) + self.unit
        if self.goal is None:
            return text, spread, ""
        return text, spread, "met" if now <= self.goal else "MISSED"

    def goal_text(self):
        if self.goal is None:
            return ""
        if isinstance(self.goal, str):
            return self.goal
        return "<= %g%s" % (self.goal, self.unit)

    def ins_text(self):
        if self.ins is None:
            return ""
        return "%.3f (%d / %d)" % (self.ins[0] / self.ins[1], self.ins[0], self.ins[1])


def print_table(rows, out=sys.stdout):
    print("%-56s %10s %12s %9s  %-7s %s" % ("work", "now", "spread", "goal", "", "instructions"),
          file=out)
    for row in rows:
        text, spread, verdict = row.shown()
        print("%-56s %10s %12s %9s  %-7s %s" % (row.work, text, spread, row.goal_text(), verdict,
                                                 row.ins_text()), file=out)
        if row.detail:
            print("%-56s %s" % ("", row.detail), file=out)


def markdown_table(rows, preamble):
    lines = [preamble, "",
             "| work | now | spread | times | goal | instructions |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        text, spread, verdict = row.shown()
        goal = row.goal_text().replace("<=", "≤")
        if goal and verdict:
            goal += ": " + verdict
        cell = lambda t: t.replace("|", "\\|")
        lines.append("| %s | %s | %s | %s | %s | %s |" % (cell(row.work), cell(text), spread,
                                                          cell(row.detail), goal, row.ins_text()))
    return "\n".join(lines) + "\n"


def machine(out_dir):
    """One line on where the table was measured."""
    cpu = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    fs = subprocess.run(["findmnt", "-n", "-o", "FSTYPE", "-T", out_dir], capture_output=True,
                        text=True)
    load = os.getloadavg()[0]
    return "%d processors (%s), %s, %s, load average %.1f at the start" % (
        os.cpu_count() or 0, cpu, fs.stdout.strip() or "unknown file system",
        os.uname().release, load)


def commit_of(path):
    git = shutil.which("git")
    if git is None:
        return "no git"
    head = subprocess.run([git, "-C", path, "rev-parse", "--short", "HEAD"], capture_output=True,
                          text=True)
    if head.returncode != 0:
        return "not a git checkout"
    dirty = subprocess.run([git, "-C", path, "status", "--porcelain", "--untracked-files=no"],
                           capture_output=True, text=True)
    return head.stdout.strip() + (" with changes" if dirty.stdout.strip() else "")


def same_bytes(a, b):
    with open(a, "rb") as x, open(b, "rb") as y:
        while True:
            p, q = x.read(1 << 20), y.read(1 << 20)
            if p != q:
                return False
            if not p:
                return True


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("converter")
    parser.add_argument("data_dir")
    parser.add_argument("--floors", help="the floors tool (bench/floors.c)")
    parser.add_argument("--peak-rss", help="the peak_rss tool (bench/peak_rss.c)")
    parser.add_argument("--baseline", help="an earlier build of the converter, for the strings row")
    parser.add_argument("--flush", action="store_true",
                        help="the floors flush the output before it replaces the old one")
    parser.add_argument("--no-gigabyte", action="store_true", help="leave out the 1 GB drawing")
    parser.add_argument("--quick", action="store_true", help="fewer pairs, for a first look")
    parser.add_argument("--markdown", help="write the table as Markdown into this file")
    args = parser.parse_args(argv)
    pick = 1 if args.quick else 0
    conv = os.path.abspath(args.converter)
    data_dir = os.path.abspath(args.data_dir)
    os.makedirs(data_dir, exist_ok=True)

    small = ensure_input(data_dir, "mixed-1000.vxt", ["mixed", "--bytes", "1000"])
    mixed10 = ensure_input(data_dir, "mixed-%d.vxt" % (10 * MB), ["mixed", "--bytes", str(10 * MB)])
    big = ensure_input(data_dir, "mixed-%d.vxt" % (100 * MB), ["mixed", "--bytes", str(100 * MB)])
    huge = None if args.no_gigabyte else ensure_input(
        data_dir, "mixed-%d.vxt" % GB, ["mixed", "--bytes", str(GB)])
    lines = ensure_input(data_dir, "lines-%d.vxt" % SEGMENTS, ["lines", "--segments", str(SEGMENTS)])
    fig = ensure_input(data_dir, "lines-%d.fig" % SEGMENTS, ["fig", "--segments", str(SEGMENTS)])
    strings = ensure_input(data_dir, "strings-%d.vxt" % STRINGS_BYTES,
                           ["strings", "--bytes", str(STRINGS_BYTES)])
    one = ensure_input(data_dir, "one.vxt", ["one"])

    out_dir = tempfile.mkdtemp(prefix="vxtconv-bench-")
    # The converter's work file goes beside the outputs, on the same file system as the floors'.
    os.environ["TMPDIR"] = out_dir
    out = os.path.join(out_dir, "out.tex")
    cat = shutil.which("cat")
    began = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    where = machine(out_dir)
    rows = []

    def named(path, target=out):
        return lambda: run_ok([conv, path, target])

    try:
        print("converter: %s" % conv)

        # Standard output: a file and a pipe, each against a named output.
        screen = os.path.join(out_dir, "screen.tex")
        p = Pair("stdout", lambda: run_ok([conv, big], stdout=screen), named(big))
        rows.append(Row("`vxtconv fig > fig.tex` / `vxtconv fig fig`, 100 MB mixed",
                        p.run(PAIRS["stdout"][pick]), 1.05, p.times()))
        p = Pair("pipe", lambda: run_piped([conv, big], [cat]), named(big))
        rows.append(Row("`vxtconv fig | cat > /dev/null` / `vxtconv fig fig`",
                        p.run(PAIRS["stdout"][pick]), 1.10, p.times()))

        # --kanji=auto against the encoding named, and on a pipe.
        auto_out, sjis_out = os.path.join(out_dir, "auto.tex"), os.path.join(out_dir, "sjis.tex")
        p = Pair("auto", lambda: run_ok([conv, strings, auto_out, "--kanji=auto"]),
                 lambda: run_ok([conv, strings, sjis_out, "--kanji=sjis"]))
        p.run(PAIRS["kanji"][pick])
        ins = instruction_ratio([conv, strings, auto_out, "--kanji=auto"],
                                [conv, strings, sjis_out, "--kanji=sjis"], out_dir)
        if not same_bytes(auto_out, sjis_out):
            raise SystemExit("--kanji=auto and --kanji=sjis give different bytes for %s" % strings)
        rows.append(Row("`--kanji=auto` / `--kanji=sjis`, 10 MB strings", p, 1.10, p.times(), ins))
        rc = convert_from_fifo(conv, strings, out_dir, auto_out, ["--kanji=auto"])
        if rc != 0:
            verdict = "refused (exit status %d)" % rc
        elif same_bytes(auto_out, sjis_out):
            verdict = "converts, the same bytes"
        else:
            verdict = "converts, OTHER bytes"
        rows.append(Row("`--kanji=auto` on a pipe, 10 MB strings", verdict,
                        "converts, the same bytes", "the bytes of --kanji=sjis from a file"))

        # The floors, each run side by side with the converter.
        model = os.path.join(out_dir, "floor-model")
        run_ok([conv, big, out])
        shutil.copyfile(out, model)
        size = os.path.getsize(out)
        work, second = os.path.join(out_dir, "floor-1"), os.path.join(out_dir, "floor-2")
        sync = [shutil.which("sync") or "/bin/sync", second]
        flush = ["--flush"] if args.flush else []
        flushed = " (flushed)" if args.flush else ""

        def copy_floor():
            seconds = (run_ok([cat, big], stdout=os.devnull) + run_ok([cat, model], stdout=work) +
                       run_ok([cat, work], stdout=second))
            return seconds + (run_ok(sync) if args.flush else 0)

        p = Pair("floor", named(big), copy_floor).run(PAIRS["floor"][pick])
        rows.append(Row("100 MB mixed / copy floor, three cats" + flushed, p, 1.45, p.times()))
        os.unlink(model)
        if args.floors:
            tool = os.path.abspath(args.floors)
            floor_out = os.path.join(out_dir, "floor.tex")
            for mode, work_name in (("read-write", "read-and-write floor"),
                                    ("two-pass", "one-process two-pass floor")):
                p = Pair(mode, named(big),
                         lambda mode=mode: run_ok([tool, mode, big, floor_out, str(size)] + flush))
                rows.append(Row("100 MB mixed / %s%s" % (work_name, flushed),
                                p.run(PAIRS["floor"][pick]), None, p.times()))
            # What flushing an output costs: the read-and-write floor, which places its output
            # as the converter does, flushed against not flushed, whatever --flush says.
            small_out = os.path.join(out_dir, "small.tex")
            run_ok([conv, small, small_out])
            small_size = os.path.getsize(small_out)
            for label, source, out_size, pairs, goal in (
                    ("a small figure (%d bytes)" % small_size, small, small_size, "flush-small", 1.0),
                    ("100 MB mixed (%.0f MB out)" % (size / MB), big, size, "flush", None)):
                floor = [tool, "read-write", source, floor_out, str(out_size)]
                p = Pair(pairs, lambda floor=floor: run_ok(floor + ["--flush"]),
                         lambda floor=floor: run_ok(floor)).run(PAIRS[pairs][pick])
                extra = 1000 * (statistics.median(p.a) - statistics.median(p.b))
                rows.append(Row("flushing the output, %s: flushed minus not" % label, extra, goal,
                                p.times(), unit=" ms"))
        else:
            rows.append(Row("100 MB mixed / read-and-write and two-pass floors", None, None,
                            "no --floors given"))
            rows.append(Row("flushing the output", None, None, "no --floors given", unit=" ms"))

        if huge:
            huge_out = os.path.join(out_dir, "huge.tex")
            system = {"huge": [], "big": []}

            def system_time(run, side):
                def timed():
                    seconds = run()
                    system[side].append(SYSTEM_TIMES[-1])
                    return seconds
                return timed

            p = Pair("gigabyte", system_time(lambda: run_ok([conv, huge, huge_out]), "huge"),
                     system_time(named(big), "big")).run(PAIRS["gigabyte"][pick])
            ratio = statistics.median(system["huge"]) / statistics.median(system["big"])
            rows.append(Row("1 GB mixed / 100 MB mixed", p, 10.3,
                            "%s; system time %.1fx" % (p.times(), ratio)))
            os.unlink(huge_out)
        else:
            rows.append(Row("1 GB mixed / 100 MB mixed", None, 10.3, "left out (--no-gigabyte)"))

        fig2dev = shutil.which("fig2dev")
        if fig2dev:
            fig_out = os.path.join(out_dir, "fig.tex")
            p = Pair("fig2dev", named(lines),
                     lambda: run_ok([fig2dev, "-L", "eepic", fig, fig_out])).run(PAIRS["fig2dev"][pick])
            ins = instruction_ratio([conv, lines, out], [fig2dev, "-L", "eepic", fig, fig_out], out_dir)
            rows.append(Row("200,000 L records / fig2dev -L eepic", p, 0.08, p.times(), ins))
        else:
            rows.append(Row("200,000 L records / fig2dev -L eepic", None, 0.08,
                            "fig2dev not installed"))

        if args.baseline:
            base = os.path.abspath(args.baseline)
            base_out = os.path.join(out_dir, "base.tex")
            p = Pair("strings", named(strings),
                     lambda: run_ok([base, strings, base_out])).run(PAIRS["strings"][pick])
            ins = instruction_ratio([conv, strings, out], [base, strings, base_out], out_dir)
            rows.append(Row("10 MB strings / baseline binary", p, 1.0, p.times(), ins))
        else:
            rows.append(Row("10 MB strings / baseline binary", None, 1.0, "no --baseline given"))

        kanji_out = os.path.join(out_dir, "kanji.tex")
        p = Pair("kanji", lambda: run_ok([conv, strings, kanji_out, "--kanji=sjis"]),
                 named(strings)).run(PAIRS["kanji"][pick])
        ins = instruction_ratio([conv, strings, kanji_out, "--kanji=sjis"], [conv, strings, out],
                                out_dir)
        rows.append(Row("`--kanji=sjis` / no option, 10 MB strings", p, 1.10, p.times(), ins))

        svg_out = os.path.join(out_dir, "out.svg")
        if spawn([conv, small, svg_out, "--svg"])[1] == 0:
            p = Pair("svg", lambda: run_ok([conv, big, svg_out, "--svg"]),
                     named(big)).run(PAIRS["svg"][pick])
            rows.append(Row("`--svg` / the LaTeX picture, 100 MB mixed", p, 1.5, p.times()))
        else:
            rows.append(Row("`--svg` / the LaTeX picture, 100 MB mixed", None, 1.5,
                            "the converter takes no --svg"))

        if args.peak_rss:
            tool = os.path.abspath(args.peak_rss)
            own = peak_rss(tool, [shutil.which("true") or "/bin/true"], out_dir)
            low = peak_rss(tool, [conv, small, out], out_dir)
            high = peak_rss(tool, [conv, big, out], out_dir)
            rows.append(Row("peak RSS growth, 1 KB -> 100 MB", high - low, 1024,
                            "%d KiB vs %d KiB (the tool sees down to %d KiB)" % (high, low, own),
                            unit=" KiB"))
        else:
            rows.append(Row("peak RSS growth, 1 KB -> 100 MB", None, 1024, "no --peak-rss given",
                            unit=" KiB"))

        true = shutil.which("true") or "/bin/true"
        p = Pair("startup", lambda: run_ok([conv, one], stdout=screen),
                 lambda: run_ok([true])).run(PAIRS["startup"][pick])
        extra = 1000 * (statistics.median(p.a) - statistics.median(p.b))
        rows.append(Row("start-up over /bin/true, tiny figure to standard output", extra, 3.0,
                        p.times(), unit=" ms"))

        ins10 = instructions([conv, mixed10, out], out_dir)
        records = sum(1 for _ in open(mixed10, "rb")) - 2
    finally:
        shutil.rmtree(out_dir, ignore_errors=True)

    print()
    print_table(rows)
    per_record = ""
    if ins10 is not None:
        per_record = "mixed 10 MB drawing: %d instructions, %.0f a record" % (ins10, ins10 / records)
        print()
        print(per_record)
    if args.markdown:
        preamble = "%s, commit %s, %s%s." % (began, commit_of(HERE), where,
                                             "; the floors flushed" if args.flush else "")
        with open(args.markdown, "w") as f:
            f.write(markdown_table(rows, preamble))
            if per_record:
                f.write("\n" + per_record[0].upper() + per_record[1:] + ".\n")
        print("wrote %s" % args.markdown)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
