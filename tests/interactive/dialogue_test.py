#!/usr/bin/env python3
"""Runs `vxtconv demo3 ... -interactive` in a pseudo-terminal the way a person would: it reads
the screen, answers the cursor report, types keys, and checks the screen, the output and the
terminal's modes afterwards.

Usage: dialogue_test.py path/to/vxtconv
"""

import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 50, 80
DEMO = b" Vextal VXT file\r\n\r\nL,4,100,200,300,400,\r\n"

ENTER = b"\r"
BACKSPACE = b"\x7f"
CTRL_H = b"\x08"
LEFT, RIGHT, DELETE = b"\x1b[D", b"\x1b[C", b"\x1b[3~"
SS3_LEFT, SS3_RIGHT = b"\x1bOD", b"\x1bOC"

NAME_PROMPT = "Enter output file name [.tex] => "
SCALE_PROMPT = "Enter scale factor in % = > "
QUESTION = "Need change (Y/[N]) ? "


class Screen:
    """Just enough of a VT terminal for the converter: text with autowrap at column 80, CR, LF,
    BS, cursor moves, cursor visibility, and the cursor report."""

    def __init__(self):
        self.rows = [[" "] * COLUMNS for _ in range(ROWS)]
        self.scrolled = []
        self.row, self.column = 0, 0
        self.wrap_pending = False
        self.cursor_visible = True
        self.queries = 0
        self.replies = []
        self.stream = b""

    def feed(self, data):
        self.stream += data
        text = data.decode("latin-1")
        i = 0
        while i < len(text):
            c = text[i]
            if c == "\x1b":
                match = re.match(r"\x1b\[([?0-9;]*)([ -/]*)([@-~])", text[i:])
                if match is None:
                    i += 1
                    continue
                self.control(match.group(1), match.group(3))
                i += match.end()
                continue
            self.character(c)
            i += 1

    def character(self, c):
        if c == "\r":
            self.column, self.wrap_pending = 0, False
        elif c == "\n":
            self.line_feed()
        elif c == "\b":
            self.column, self.wrap_pending = max(0, self.column - 1), False
        elif c >= " ":
            if self.wrap_pending:
                self.column, self.wrap_pending = 0, False
                self.line_feed()
            self.rows[self.row][self.column] = c
            if self.column == COLUMNS - 1:
                self.wrap_pending = True
            else:
                self.column += 1

    def line_feed(self):
        self.wrap_pending = False
        if self.row == ROWS - 1:
            self.scrolled.append(self.rows.pop(0))
            self.rows.append([" "] * COLUMNS)
        else:
            self.row += 1

    def control(self, parameters, final):
        numbers = [int(p) if p else 0 for p in parameters.lstrip("?").split(";")]
        self.wrap_pending = False
        if parameters == "?25" and final in "hl":
            self.cursor_visible = final == "h"
        elif final == "n" and parameters == "6":
            self.queries += 1
            self.replies.append(f"\x1b[{self.row + 1};{self.column + 1}R".encode())
        elif final == "H":
            row, column = (numbers + [1, 1])[:2]
            self.row = min(max(row, 1), ROWS) - 1
            self.column = min(max(column, 1), COLUMNS) - 1
        elif final == "C":
            self.column = min(self.column + max(numbers[0], 1), COLUMNS - 1)
        elif final == "D":
            self.column = max(self.column - max(numbers[0], 1), 0)

    def lines(self):
        return ["".join(r).rstrip() for r in self.scrolled + self.rows]

    def cursor(self):
        return (self.row + 1, self.column + 1)

    def line_with(self, text):
        for line in self.lines():
            if text in line:
                return line
        return None


# Every program started, so that none outlives the run.
STARTED = []


class Session:
    def __init__(self, binary, directory, args, answer_reports=True):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.modes_before = termios.tcgetattr(self.slave)
        self.screen = Screen()
        self.answer_reports = answer_reports
        self.answered = 0
        self.process = subprocess.Popen(
            [binary] + args, cwd=directory, stdin=self.slave, stdout=self.slave,
            stderr=self.slave, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        STARTED.append(self.process)

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            ready, _, _ = select.select([self.master], [], [], max(left, 0))
            if ready:
                try:
                    data = os.read(self.master, 4096)
                except OSError:
                    data = b""
                self.screen.feed(data)
                self.answer()
            if left <= 0:
                return

    def answer(self):
        while self.answered < len(self.screen.replies):
            if self.answer_reports:
                os.write(self.master, self.screen.replies[self.answered])
            self.answered += 1

    def wait_for(self, what, predicate, seconds=5):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if predicate(self.screen):
                return
            self.pump(0.02)
        raise AssertionError(f"timed out waiting for {what}; screen:\n" + self.dump())

    def wait_for_query(self, number):
        self.wait_for(f"cursor query {number}", lambda s: s.queries >= number)
        # Let the editor show its field before the keys arrive, as a person would.
        self.pump(0.1)

    def type(self, *keys):
        for key in keys:
            os.write(self.master, key)
            self.pump(0.02)

    def finish(self, seconds=10):
        end = time.monotonic() + seconds
        while self.process.poll() is None:
            if time.monotonic() > end:
                self.process.kill()
                raise AssertionError("the program did not end; screen:\n" + self.dump())
            self.pump(0.05)
        self.pump(0.1)
        self.modes_after = termios.tcgetattr(self.slave)
        os.close(self.master)
        os.close(self.slave)
        return self.process.returncode

    def dump(self):
        return "\n".join(line for line in self.screen.lines() if line)


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, what, got, want):
        if got != want:
            self.failures.append(f"{what}: got {got!r}, want {want!r}")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)

    def terminal_given_back(self, session):
        self.equal("terminal modes after the run", session.modes_after, session.modes_before)
        self.true("cursor shown at the end", session.screen.cursor_visible)


def empty_name_goes_to_the_console(binary, directory, checks):
    """demo3 -interactive: an empty name kept, Backspace and Left at the start change nothing,
    a cleared scale gives 1.0, empty answers keep the options."""
    s = Session(binary, directory, ["demo3", "-interactive"])
    s.wait_for_query(1)
    checks.equal("name field", s.screen.line_with(NAME_PROMPT.rstrip()), NAME_PROMPT.rstrip())
    checks.equal("cursor in the name field", s.screen.cursor()[1], len(NAME_PROMPT) + 1)
    checks.true("cursor shown while editing", s.screen.cursor_visible)
    s.type(BACKSPACE, LEFT, CTRL_H, ENTER)
    s.wait_for_query(2)
    checks.equal("scale field", s.screen.line_with(SCALE_PROMPT.rstrip()), SCALE_PROMPT + "100")
    s.type(BACKSPACE, BACKSPACE, BACKSPACE, BACKSPACE, ENTER)
    s.wait_for("the first option", lambda sc: sc.line_with("Now '-ascii'"))
    s.type(ENTER, ENTER, ENTER, ENTER, ENTER)
    checks.equal("exit status", s.finish(), 0)
    checks.equal("name row", s.screen.line_with(NAME_PROMPT.rstrip()), NAME_PROMPT.rstrip())
    checks.equal("scale row", s.screen.line_with(SCALE_PROMPT.rstrip()), SCALE_PROMPT.rstrip())
    checks.equal("wide row", s.screen.line_with("Now '-wide'"),
                 "Now '-wide' option is OFF. " + QUESTION.rstrip())
    checks.true("picture at scale 1.0 on the console",
                s.screen.line_with("\\path(100,-200)(300,-400)") is not None)
    checks.equal("files", sorted(os.listdir(directory)), ["demo3.vxt"])
    checks.terminal_given_back(s)


def typed_name_scale_and_toggles(binary, directory, checks):
    """demo3 out -interactive: "out" kept in its case and extended, Right and Delete at the end
    and Backspace and Left at the start change nothing, 25 gives 0.25, "x" is asked again on
    the same line, "y" flips with " Changed !!!"."""
    s = Session(binary, directory, ["demo3", "out", "-interactive"])
    s.wait_for_query(1)
    checks.equal("name field", s.screen.line_with(NAME_PROMPT), NAME_PROMPT + "out")
    checks.equal("cursor after the name", s.screen.cursor()[1], len(NAME_PROMPT) + 4)
    s.type(RIGHT, DELETE, SS3_RIGHT, b"x", LEFT, SS3_LEFT, LEFT, LEFT, BACKSPACE, LEFT)
    s.wait_for("the cursor at the start", lambda sc: sc.cursor()[1] == len(NAME_PROMPT) + 1)
    checks.equal("name while editing", s.screen.line_with(NAME_PROMPT), NAME_PROMPT + "outx")
    s.type(ENTER)
    s.wait_for_query(2)
    s.type(BACKSPACE, BACKSPACE, BACKSPACE, b"2", b"5", ENTER)
    s.wait_for("the first question", lambda sc: sc.line_with(QUESTION.rstrip()))
    s.type(b"x", ENTER)
    s.wait_for("the question again", lambda sc: sc.line_with("x" + QUESTION.rstrip()))
    s.type(b"y", ENTER, ENTER, b"n", ENTER, ENTER, ENTER)
    checks.equal("exit status", s.finish(), 0)
    lines = s.screen.lines()
    checks.true("name row", NAME_PROMPT + "outx" in lines)
    checks.true("scale row", SCALE_PROMPT + "25" in lines)
    asked = "Now '-ascii' option is OFF. " + QUESTION + "x" + QUESTION + "y Changed !!!"
    first = lines.index(asked[:COLUMNS]) if asked[:COLUMNS] in lines else -1
    checks.true("ascii asked again on its line and changed:\n" + s.dump(),
                first >= 0 and lines[first + 1] == asked[COLUMNS:])
    checks.equal("small row", s.screen.line_with("Now '-small'"),
                 "Now '-small' option is OFF. " + QUESTION + "n")
    checks.equal("files", sorted(os.listdir(directory)), ["demo3.vxt", "outx.tex"])
    with open(os.path.join(directory, "outx.tex"), "rb") as f:
        checks.true("picture at scale 0.25", b"\\path(25,-50)(75,-100)\r\n" in f.read())
    os.remove(os.path.join(directory, "outx.tex"))
    checks.terminal_given_back(s)


def printer_name_cleared(binary, directory, checks):
    """demo3 prn -interactive: the name field starts empty; a scale of 0 gives 1.0."""
    s = Session(binary, directory, ["demo3", "prn", "-interactive"])
    s.wait_for_query(1)
    checks.equal("name field", s.screen.line_with(NAME_PROMPT.rstrip()), NAME_PROMPT.rstrip())
    s.type(ENTER)
    s.wait_for_query(2)
    s.type(BACKSPACE, BACKSPACE, BACKSPACE, b"0", ENTER)
    s.wait_for("the first option", lambda sc: sc.line_with("Now '-ascii'"))
    s.type(ENTER * 5)
    checks.equal("exit status", s.finish(), 0)
    checks.true("picture at scale 1.0 on the console",
                s.screen.line_with("\\path(100,-200)(300,-400)") is not None)
    checks.equal("files", sorted(os.listdir(directory)), ["demo3.vxt"])
    checks.terminal_given_back(s)


def scale_field_keeps_a_fraction(binary, directory, checks):
    """demo3 out -12.5 -interactive, and -0.5: the scale field shows "12.5" and "0.5", and Enter
    keeps the scale (0.125 and the single of 0.005), not a whole percentage."""
    for given, path in ((b"12.5", b"\\path(13,-25)(38,-50)\r\n"),
                        (b"0.5", b"\\path(0,-1)(1,-2)\r\n")):
        s = Session(binary, directory, ["demo3", "out", "-" + given.decode(), "-interactive"])
        s.wait_for_query(1)
        s.type(ENTER)
        s.wait_for_query(2)
        checks.equal("scale field", s.screen.line_with(SCALE_PROMPT.rstrip()),
                     SCALE_PROMPT + given.decode())
        s.type(ENTER)
        s.wait_for("the first option", lambda sc: sc.line_with("Now '-ascii'"))
        s.type(ENTER * 5)
        checks.equal("exit status", s.finish(), 0)
        with open(os.path.join(directory, "out.tex"), "rb") as f:
            checks.true(f"picture at the scale {given.decode()} %", path in f.read())
        os.remove(os.path.join(directory, "out.tex"))
        checks.terminal_given_back(s)


def unanswered_cursor_report(binary, directory, checks):
    """A terminal that never answers the cursor report: each field starts after half a second
    at column 1, and the dialogue still ends."""
    s = Session(binary, directory, ["demo3", "-interactive"], answer_reports=False)
    started = time.monotonic()
    s.wait_for_query(1)
    s.wait_for("the cursor shown after the timeout", lambda sc: sc.cursor_visible, 3)
    s.type(b"a", ENTER)
    s.wait_for_query(2)
    s.type(ENTER)
    s.wait_for("the first option", lambda sc: sc.line_with("Now '-ascii'"), 3)
    s.type(ENTER * 5)
    checks.equal("exit status", s.finish(), 0)
    checks.true("each field waited about half a second", time.monotonic() - started >= 1.0)
    # The field's text and its wipe of length + 4 blanks cover the start of each prompt.
    checks.true("the fields start at column 1:\n" + s.dump(),
                "a     output file name [.tex] =>" in s.screen.lines()
                and "100    cale factor in % = >" in s.screen.lines())
    checks.equal("files", sorted(os.listdir(directory)), ["a.tex", "demo3.vxt"])
    os.remove(os.path.join(directory, "a.tex"))
    checks.terminal_given_back(s)


def interrupted_dialogue(binary, directory, checks):
    """Ctrl-C at a question, where the editor has left the cursor hidden, ends the program
    with the terminal's modes and the cursor given back."""
    s = Session(binary, directory, ["demo3", "-interactive"])
    s.wait_for_query(1)
    s.type(ENTER)
    s.wait_for_query(2)
    s.type(ENTER)
    s.wait_for("the first question", lambda sc: sc.line_with(QUESTION.rstrip()))
    checks.true("cursor hidden at the question", not s.screen.cursor_visible)
    s.type(b"n", b"\x03")
    checks.equal("ended by SIGINT", s.finish(), -2)
    checks.terminal_given_back(s)


def stopped_and_continued(binary, directory, checks):
    """Stopped from outside while a name is edited, the terminal set back to line mode meanwhile
    as a shell does, and continued: the dialogue takes its keys one at a time again."""
    s = Session(binary, directory, ["demo3", "-interactive"])
    s.wait_for_query(1)
    s.process.send_signal(signal.SIGSTOP)
    end = time.monotonic() + 5
    while time.monotonic() < end:
        with open(f"/proc/{s.process.pid}/stat") as f:
            if f.read().rsplit(")", 1)[1].split()[0] == "T":
                break
        time.sleep(0.02)
    termios.tcsetattr(s.slave, termios.TCSANOW, s.modes_before)
    s.process.send_signal(signal.SIGCONT)
    s.pump(0.3)
    s.type(b"a", b"b", LEFT, b"c")
    s.wait_for("keys taken one at a time",
               lambda sc: sc.line_with(NAME_PROMPT) == NAME_PROMPT + "acb")
    s.type(b"\x03")
    checks.equal("ended by SIGINT", s.finish(), -2)
    checks.terminal_given_back(s)


def keys_from_a_pipe(binary, directory, checks):
    """Standard input not a terminal: keys are read as bytes, and its end is taken as Enter."""
    result = subprocess.run([binary, "demo3", "-interactive"], cwd=directory,
                            input=b"piped\n" + BACKSPACE * 3 + b"50\ny\n", capture_output=True,
                            timeout=10)
    checks.equal("exit status", result.returncode, 0)
    checks.true("the ascii question was changed",
                b"Now '-ascii' option is OFF. " + QUESTION.encode() + b"y Changed !!!\n"
                in result.stderr)
    checks.equal("files", sorted(os.listdir(directory)), ["demo3.vxt", "piped.tex"])
    with open(os.path.join(directory, "piped.tex"), "rb") as f:
        checks.true("picture at scale 0.5", b"\\path(50,-100)(150,-200)\r\n" in f.read())
    os.remove(os.path.join(directory, "piped.tex"))


def control_bytes_of_the_name_shown_escaped(binary, directory, checks):
    """demo3 "out<ESC>[1;1Hx" -interactive: the name field shows the escape sequence as our
    lines show it, so the terminal does not move the cursor home; the cursor stands after what
    is shown, and the file gets the name as it was given."""
    name = "out\x1b[1;1Hx"
    shown = "out\\x1B[1;1Hx"
    s = Session(binary, directory, ["demo3", name, "-interactive"])
    s.wait_for_query(1)
    s.wait_for("the name field", lambda sc: sc.line_with(NAME_PROMPT.rstrip()))
    checks.equal("name field", s.screen.line_with(NAME_PROMPT.rstrip()), NAME_PROMPT + shown)
    checks.equal("cursor after the shown name", s.screen.cursor()[1],
                 len(NAME_PROMPT) + len(shown) + 1)
    s.type(ENTER)
    s.wait_for_query(2)
    s.type(ENTER)
    s.wait_for("the first option", lambda sc: sc.line_with("Now '-ascii'"))
    s.type(ENTER * 5)
    checks.equal("exit status", s.finish(), 0)
    checks.equal("files", sorted(os.listdir(directory)), ["demo3.vxt", name + ".tex"])
    checks.terminal_given_back(s)


def failure_waits_for_a_key(binary, directory, checks):
    """bad: a failure in a terminal asks for a key and waits for it, with the terminal in its
    raw mode only as long as it waits; the key ends the run with status 1."""
    with open(os.path.join(directory, "bad.vxt"), "wb") as f:
        f.write(DEMO + b"L,2,99999,1,\r\n")
    s = Session(binary, directory, ["bad"])
    s.wait_for("the key prompt", lambda sc: sc.line_with("Hit any key to return to system"))
    s.pump(0.3)
    checks.true("the run waits for the key", s.process.poll() is None)
    s.type(b"x")
    checks.equal("exit status", s.finish(), 1)
    checks.terminal_given_back(s)


CASES = [empty_name_goes_to_the_console, typed_name_scale_and_toggles, printer_name_cleared,
         scale_field_keeps_a_fraction, unanswered_cursor_report, interrupted_dialogue,
         stopped_and_continued, keys_from_a_pipe, control_bytes_of_the_name_shown_escaped,
         failure_waits_for_a_key]


def interrupted(number, frame):
    """An interrupt ends the run with 128 plus its number, through the with blocks and the
    finally clauses, so that the work directory goes and no program is left running."""
    raise SystemExit(128 + number)


def main():
    if len(sys.argv) != 2 or not sys.argv[1]:
        print(f"usage: {sys.argv[0]} VXTCONV", file=sys.stderr)
        return 2
    for number in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
        signal.signal(number, interrupted)
    binary = os.path.abspath(sys.argv[1])
    failed = 0
    for case in CASES:
        checks = Checks()
        with tempfile.TemporaryDirectory() as directory:
            with open(os.path.join(directory, "demo3.vxt"), "wb") as f:
                f.write(DEMO)
            try:
                case(binary, directory, checks)
            except AssertionError as error:
                checks.failures.append(str(error))
            finally:
                for process in STARTED:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                STARTED.clear()
        status = "ok" if not checks.failures else "FAILED"
        print(f"{status}: {case.__name__}")
        for failure in checks.failures:
            print("    " + failure.replace("\n", "\n    "))
        failed += bool(checks.failures)
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
