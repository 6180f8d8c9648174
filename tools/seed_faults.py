#!/usr/bin/env python3
"""Seeds one-character faults into source lines and counts those that the quick suite catches.

A fresh random sample of the lines of src/ (not the tests, not test_support/, not the tables
that a tool writes, and only the files that the native build compiles or includes: the
WebAssembly build's own files would survive every fault) is drawn from the seed; in each line one fault is put at a random place: a comparison that takes in or leaves out
equality (< and <=, > and >=), == and != swapped, + and - swapped (+= and -= too), * and /, | and
&, a logical ! left out, a decimal digit one up or down. Every fault is built and, when it builds,
the quick suite runs on it; a fault that no test fails on survives. The work is done in a copy of
the tree under TMPDIR, so the tree itself is never touched.

Run from the top of the tree, for example:
    python3 tools/seed_faults.py --seed 7 --count 40
It prints each fault as it goes and, at the end, the fraction caught and the survivors, each
with the line before and after. The same seed on the same sources gives the same faults.
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Each fault: a pattern whose match is replaced, one character added, dropped or changed.
# Comparisons and arithmetic are taken with a blank on each side, as the code is written, so
# that template brackets, pointers and references are not hit.
OPERATORS = [
    (re.compile(r"(?<= )<(?= )"), "<="),
    (re.compile(r"(?<= )<=(?= )"), "<"),
    (re.compile(r"(?<= )>(?= )"), ">="),
    (re.compile(r"(?<= )>=(?= )"), ">"),
    (re.compile(r"(?<= )==(?= )"), "!="),
    (re.compile(r"(?<= )!=(?= )"), "=="),
    (re.compile(r"(?<= )\+(?= )"), "-"),
    (re.compile(r"(?<= )-(?= )"), "+"),
    (re.compile(r"(?<= )\+=(?= )"), "-="),
    (re.compile(r"(?<= )-=(?= )"), "+="),
    (re.compile(r"(?<= )\*(?= )"), "/"),
    (re.compile(r"(?<= )/(?= )"), "*"),
    (re.compile(r"(?<= )\|(?= )"), "&"),
    (re.compile(r"(?<= )&(?= )"), "|"),
    (re.compile(r"!(?![=])"), ""),
]
DIGIT = re.compile(r"(?<![\w.])\d+(?![\w.'])")
# The 0 that makes a virtual function pure, "...) = 0;" or "...) const = 0;": any other digit
# there does not build.
PURE = re.compile(r"\)\s*(?:const\s*)?=\s*(0)\s*;\s*$")


def code_mask(line):
    """The line with string and character literals and a trailing // comment blanked out."""
    out = []
    i = 0
    while i < len(line):
        c = line[i]
        if line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            j = min(j + 1, len(line))
            out.append(c + " " * (j - i - 2) + (c if j - i >= 2 else ""))
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


def faults_in(line):
    """Every (start, end, replacement) of one fault in the line, in code outside literals."""
    stripped = line.strip()
    if not stripped or stripped.startswith(("#", "//", "///", "*", "/*")):
        return []
    masked = code_mask(line)
    faults = []
    for pattern, replacement in OPERATORS:
        for match in pattern.finditer(masked):
            faults.append((match.start(), match.end(), replacement))
    pure = PURE.search(masked)
    for match in DIGIT.finditer(masked):
        if pure and match.start() == pure.start(1):
            continue
        text = match.group()
        last = int(text[-1])
        for digit in {max(last - 1, 0), min(last + 1, 9)} - {last}:
            faults.append((match.end() - 1, match.end(), str(digit)))
    return faults


GENERATED = re.compile(r"Written by tools/")


def is_generated(path):
    """A table that a tool writes says so in its first lines; its tool's checks cover it."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        return any(GENERATED.search(f.readline()) for _ in range(5))


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def native_files(tree):
    """The files of src/ that the build configured in tree/build compiles, and the headers they
    include, directly or through other headers, as paths relative to the tree."""
    with open(os.path.join(tree, "build", "compile_commands.json"), encoding="utf-8") as f:
        pending = [os.path.relpath(entry["file"], tree) for entry in json.load(f)]
    found = set()
    while pending:
        path = pending.pop()
        if path in found or not os.path.isfile(os.path.join(tree, path)):
            continue
        found.add(path)
        with open(os.path.join(tree, path), encoding="utf-8", errors="surrogateescape") as f:
            pending += [os.path.join("src", name) for name in INCLUDE.findall(f.read())]
    return found


def source_files(tree, under):
    native = native_files(tree)
    files = []
    for folder, _, names in os.walk(os.path.join(tree, "src")):
        place = os.path.relpath(folder, tree) + "/"
        if under and not any(place.startswith(u.rstrip("/") + "/") for u in under):
            continue
        if os.path.basename(folder) == "test_support":
            continue
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith((".cc", ".h")) and not name.endswith("_test.cc") and \
                    os.path.relpath(path, tree) in native and not is_generated(path):
                files.append(os.path.relpath(path, tree))
    return sorted(files)


def candidate_lines(tree, under):
    lines = []
    for path in source_files(tree, under):
        with open(os.path.join(tree, path), encoding="utf-8", errors="surrogateescape") as f:
            for number, line in enumerate(f.read().split("\n"), 1):
                if faults_in(line):
                    lines.append((path, number))
    return lines


def run(command, cwd, timeout=None):
    try:
        done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=timeout)
        return done.returncode
    except subprocess.TimeoutExpired:
        return "timeout"


def copy_tree(source, scratch):
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=source,
                            stdout=subprocess.PIPE, check=True).stdout.decode().split("\0")
    for path in filter(None, listed):
        origin = os.path.join(source, path)
        if not os.path.isfile(origin) or path.startswith("build"):
            continue
        target = os.path.join(scratch, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(origin, target)


class Suite:
    def __init__(self, tree, jobs, exclude):
        self.tree = tree
        self.build = os.path.join(tree, "build")
        self.jobs = str(jobs)
        self.exclude = exclude

    def configure(self):
        return run(["cmake", "-S", ".", "-B", "build", "-DVXTCONV_TESTS=ON",
                    "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"], self.tree) == 0

    def builds(self):
        return run(["cmake", "--build", "build", "-j", self.jobs], self.tree) == 0

    def passes(self):
        result = run(["ctest", "-j", self.jobs, "-LE", self.exclude, "--timeout", "120",
                      "--stop-on-failure"], self.build, timeout=900)
        return result == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=int(time.time()) % 100000)
    parser.add_argument("--count", type=int, default=40, help="faults that build, to try")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--exclude", default="tex|slow|root",
                        help="CTest labels left out (the quick suite by default)")
    parser.add_argument("--keep", action="store_true", help="keep the copy of the tree")
    parser.add_argument("--under", action="append", default=[], metavar="FOLDER",
                        help="draw the lines from this folder only, such as src/base (repeatable)")
    args = parser.parse_args()

    source = os.getcwd()
    scratch = tempfile.mkdtemp(prefix="seed-faults-")
    print(f"seed {args.seed}; the copy of the tree is {scratch}", flush=True)
    copy_tree(source, scratch)
    suite = Suite(scratch, args.jobs, args.exclude)
    if not (suite.configure() and suite.builds() and suite.passes()):
        print("the unchanged tree does not build or does not pass its quick suite", file=sys.stderr)
        return 1

    rng = random.Random(args.seed)
    lines = candidate_lines(scratch, args.under)
    rng.shuffle(lines)
    caught, survived, not_built = [], [], 0
    for path, number in lines:
        if len(caught) + len(survived) == args.count:
            break
        file_path = os.path.join(scratch, path)
        with open(file_path, encoding="utf-8", errors="surrogateescape") as f:
            original = f.read()
        text_lines = original.split("\n")
        line = text_lines[number - 1]
        start, end, replacement = rng.choice(faults_in(line))
        faulty = line[:start] + replacement + line[end:]
        text_lines[number - 1] = faulty
        with open(file_path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write("\n".join(text_lines))
        try:
            if not suite.builds():
                not_built += 1
                verdict = "does not build"
            elif suite.passes():
                survived.append((path, number, line.strip(), faulty.strip()))
                verdict = "SURVIVES"
            else:
                caught.append((path, number))
                verdict = "caught"
        finally:
            with open(file_path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(original)
        print(f"{verdict:>14}  {path}:{number}: {faulty.strip()}", flush=True)

    tried = len(caught) + len(survived)
    print(f"\nseed {args.seed}: {len(caught)} of {tried} faults caught"
          f" ({100 * len(caught) / max(tried, 1):.0f} %); {not_built} did not build")
    for path, number, before, after in survived:
        print(f"survivor {path}:{number}\n    was: {before}\n    now: {after}")
    if not args.keep:
        shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
