#!/usr/bin/env python3
"""Plays the real creaquiz binary through under its own Xvfb, driven with xdotool.

Runs, each on a fresh copy of the questionnaire folder:
  play     intro -> start -> every question -> result -> credits open/close -> restart -> exit
  review   with analyse_answers on: pages through a review longer than one page to the result
  keys     the same questionnaire with the keyboard alone: Enter starts, digits answer, Space
           starts again, Esc ends; keys whose button is hidden change nothing
  closing  Alt+F4 ends the program like the exit button
  missing  without one of the set's three files, a picture or the font: a box says "Resource
           loading problem" with the file's path and the folder read (and so does standard
           error); once it is answered the program ends with 1. Without the configuration the
           intro comes
  signals  SIGTERM and SIGINT end the program at once with a failure status, also while its
           message box waits (`timeout -s TERM 10 creaquiz` among them), and leave no process
           or window of it behind
  cli      --version, --help, usage errors (status 2), --data, and the start from an empty
           folder with the data installed beside the program, or with none at all
  nodisplay  DISPLAY names no server: a message on standard error and a failed exit, never
             a program running unseen

Screenshots are checked region by region (what must be there), never against whole golden
images. The canvas is 640 x 352 units; the screen is made exactly twice that, so canvas point
(x, y) is screen pixel (2x, 2y).

Usage: run_e2e.py --binary PATH --tool PATH --content DIR [--font BMP | --font-generator SCRIPT]
       [--fixture] [--screenshots DIR] [--runs play,review,keys,closing,missing,signals,nodisplay,cli]
       [--version VERSION]
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import Xvfb  # noqa: E402

SCREEN_W, SCREEN_H = 1280, 704
CANVAS_W, CANVAS_H = 640, 352
# How long a wait goes on before it is taken for a hang: a busy machine is slow, not stuck. The
# runs wait for a state, never for a time; how long things take is the benchmarks' business.
HANG = 60
SCALE = SCREEN_W // CANVAS_W
IMPORT = "/usr/bin/import"
CONVERT = "/usr/bin/convert"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- the configuration, as far as the test needs it: where the buttons stand ---------------

def dump(tool, folder):
    """What the program reads in the folder, as creaquiz-tool dump prints it."""
    out = subprocess.run([tool, "--root", folder, "dump"], capture_output=True, timeout=60)
    check(out.returncode == 0,
          f"creaquiz-tool dump failed: {out.stderr.decode(errors='replace').strip()}")
    return json.loads(out.stdout)


def style_xy(styles, key, x, y):
    """The style's corner; -1 (left to the program) and a style not there give the default."""
    block = styles.get(key.lower(), {})
    def num(name, default):
        v = block.get(name, -1)
        return default if v == -1 else v
    return num("x", x), num("y", y)


class Layout:
    def __init__(self, tool, folder):
        data = dump(tool, folder)
        settings = data["settings"]
        styles = {key.lower(): style for key, style in data["styles"].items()}
        self.analyse = settings["analyse_answers"]
        self.set = {"varden": "varden", "alt_varden": "varden", "tessor": "tessor",
                    "kolm": "kolm"}[settings["calculator"]]
        # The number of answers of each question, in order.
        self.answers = [0] * len(data["questions"])
        for answer in data["answers"]:
            self.answers[answer["question"]] += 1
        self.questions = len(self.answers)
        self.start = style_xy(styles, "txtb_start", 330, 330)
        self.restart = style_xy(styles, "txtb_restart", *self.start)
        self.more = style_xy(styles, "txtb_more", *self.start)
        self.result = style_xy(styles, "txtb_result", *self.start)
        self.exit = style_xy(styles, "txtb_exit", 500, 330)
        self.credits = style_xy(styles, "txtb_copy", 10, 320)
        self.nocopy = style_xy(styles, "txtb_nocopy", *self.credits)
        self.answer = style_xy(styles, "txtb_vars", 330, 48)
        self.intro = style_xy(styles, "txt_intro", 330, 48)
        self.review = style_xy(styles, "txt_aquestion", 330, 48)
        # Screen A's picture, inside its 5-unit frame.
        ax, ay = style_xy(styles, "ScreenA", 30, 42)
        self.picture = (ax + 20, ay + 40, ax + 246, ay + 200)


# --- the X server, the program, the screen --------------------------------------------------

class Display:
    def __init__(self):
        self.server = Xvfb(SCREEN_W, SCREEN_H)
        self.name = self.server.display
        # SDL must use this server: without it SDL would quietly draw offscreen.
        self.env = self.server.env(SDL_VIDEODRIVER="x11")

    def close(self):
        self.server.close()

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, capture_output=True, timeout=30)

    def shot(self):
        """The whole screen as rows of (r, g, b) bytes."""
        out = self.run(IMPORT, "-window", "root", "-depth", "8", "ppm:-").stdout
        check(out.startswith(b"P6"), "screenshot failed")
        # "P6", width, height, maxval, each followed by one blank, then the pixels.
        fields, pos = [], 2
        while len(fields) < 3:
            while out[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not out[end:end + 1].isspace():
                end += 1
            fields.append(int(out[pos:end]))
            pos = end
        w, h, maxval = fields
        check(maxval == 255, "screenshot is not 8 bits a channel")
        return Shot(w, h, out[pos + 1:pos + 1 + w * h * 3])

    def save(self, path):
        self.run(IMPORT, "-window", "root", path)

    def click(self, cx, cy):
        """A left click at a canvas point, the pointer coming from elsewhere first."""
        x, y = cx * SCALE + 1, cy * SCALE + 1
        self.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.08)
        self.run("xdotool", "click", "1")
        time.sleep(0.08)

    def window_geometry(self, name="Form1"):
        out = self.run("xwininfo", "-name", name).stdout.decode(errors="replace")
        geo = {}
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("xwininfo: Window id:"):
                geo["Window id"] = line.split()[3]
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height",
                        "Map State"):
                if line.startswith(key + ":"):
                    geo[key] = line.split(":", 1)[1].strip()
        return geo


class Shot:
    def __init__(self, w, h, data):
        self.w, self.h, self.data = w, h, data

    def pixel(self, cx, cy):
        x, y = cx * SCALE, cy * SCALE
        i = (y * self.w + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, box):
        """Pixels of a canvas box (x0, y0, x1, y1), every other screen pixel."""
        x0, y0, x1, y1 = box
        return [self.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]

    def mean(self, box):
        px = self.region(box)
        return tuple(sum(p[k] for p in px) / len(px) for k in range(3))

    def differs(self, other, box, threshold=30):
        """How many pixels of the box differ clearly between two shots."""
        a, b = self.region(box), other.region(box)
        return sum(1 for p, q in zip(a, b) if max(abs(p[k] - q[k]) for k in range(3)) > threshold)


def colour_distance(a, b):
    return max(abs(a[k] - b[k]) for k in range(3))


def count_near(px, colour, tolerance=40):
    return sum(1 for p in px if colour_distance(p, colour) <= tolerance)


class Program:
    def __init__(self, display, binary, folder, extra_env=None, wrapper=(), args=()):
        env = dict(display.env)
        env.update(extra_env or {})
        env = {k: v for k, v in env.items() if v is not None}  # None: not set at all
        # A process group of its own, so that whatever it starts ends with it in kill().
        self.proc = subprocess.Popen([*wrapper, binary, *args], cwd=folder, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     start_new_session=True)

    def wait_exit(self, seconds):
        try:
            out, err = self.proc.communicate(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failure(f"the program did not end within {seconds} s")
        return self.proc.returncode, err.decode(errors="replace")

    def kill(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.communicate()


def wait_until(display, predicate, what, timeout=HANG):
    deadline = time.time() + timeout
    while time.time() < deadline:
        shot = display.shot()
        if predicate(shot):
            return shot
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


def still(display, before=None):
    """The screen once it holds still: two shots 0.2 s apart that agree byte for byte (a repaint
    still on its way, or a picture still loading, makes them differ)."""
    deadline = time.time() + HANG
    before = before or display.shot()
    while True:
        time.sleep(0.2)
        now = display.shot()
        if now.data == before.data:
            return now
        if time.time() > deadline:
            raise Failure("the screen never held still")
        before = now


def click_and_wait(display, point, box, what, before=None, timeout=HANG):
    """Clicks a canvas point and waits until the canvas box has changed and holds still; clicks
    take effect on the 50 ms timer's next ticks, later when the machine is busy."""
    before = before or display.shot()
    display.click(point[0] + 4, point[1] + 3)
    return still(display, wait_until(display, lambda s: s.differs(before, box) > 40, what, timeout))


def wait_for_window(display, program):
    deadline = time.time() + HANG
    geo = {}
    while time.time() < deadline:
        check(program.proc.poll() is None, "the program ended during start-up")
        geo = display.window_geometry()
        if geo.get("Map State") == "IsViewable" and geo.get("Width") == str(SCREEN_W):
            return geo
        time.sleep(0.1)
    raise Failure(f"the window never covered the screen: {geo}")


def wait_for_intro(display, layout):
    sx, sy = layout.start
    return still(display, wait_until(
        display, lambda s: len(set(s.region((sx, sy, sx + 60, sy + 12)))) > 2, "the intro"))


# --- the runs -------------------------------------------------------------------------------

WHOLE = (0, 40, CANVAS_W, 318)  # everything between the caption bar and the buttons


def answer_all(display, layout, log):
    shot = None
    for q in range(layout.questions):
        shot = click_and_wait(display, layout.answer, WHOLE, f"the screen after answer {q + 1}",
                              shot)
    log(f"answered {layout.questions} questions")


def page_to_result(display, layout, terminal):
    """Turns the review's pages with its button until the result shows; returns the number
    of pages seen."""
    page = display.shot()
    pages = 1
    while True:
        button = layout.more
        if layout.result != layout.more:
            # The last page's button may stand elsewhere: use whichever shows text.
            rx, ry = layout.result
            if len(set(page.region((rx, ry, rx + 40, ry + 10)))) > 2:
                button = layout.result
        shot = click_and_wait(display, button, WHOLE, f"review page {pages + 1} or the result",
                              page)
        if colour_distance(shot.mean(layout.picture), terminal) > 20:
            return pages
        page = shot
        pages += 1
        check(pages <= layout.questions, "the review never reached the result")


def check_first_answers_result(display, layout, terminal, fixture):
    """The result after the first answer to every question; returns its screenshot."""
    result = display.shot()
    check(colour_distance(result.mean(layout.picture), terminal) > 20,
          "the result picture's region still shows the terminal picture")
    if fixture:
        # Every first answer leads to the dragon, whose picture's left half is red.
        check(colour_distance(result.pixel(layout.picture[0] + 10, layout.picture[1] + 60),
                              (220, 30, 20)) < 40, "screen A does not show the dragon")
    return result


def run_play(display, binary, folder, layout, fixture, screenshots, log):
    program = Program(display, binary, folder)
    try:
        geo = wait_for_window(display, program)
        check(geo["Absolute upper-left X"] == "0" and geo["Absolute upper-left Y"] == "0",
              f"window not at the top-left corner: {geo}")
        check(geo["Height"] == str(SCREEN_H), f"window does not cover the screen: {geo}")
        intro = wait_for_intro(display, layout)
        if screenshots:
            display.save(os.path.join(screenshots, "intro.png"))
        ix, iy = layout.intro
        intro_box = (ix, iy, ix + 280, iy + 60)
        if fixture:
            check(count_near(intro.region(intro_box), (255, 255, 255), 60) > 50,
                  "no intro text over the background")
            check(colour_distance(intro.mean(layout.picture), (0, 100, 60)) < 20,
                  "screen A does not show the terminal picture")
        else:
            check(len(set(intro.region(intro_box))) > 20, "the intro text region is plain")
        terminal = intro.mean(layout.picture)
        log("intro shown")

        ax, ay = layout.answer
        answers_box = (ax, ay, ax + 200, ay + 30)
        question = click_and_wait(display, layout.start, answers_box, "the first question")
        check(colour_distance(question.mean(layout.picture), terminal) < 20,
              "screen A changed its picture on the first question")
        if fixture:
            check(count_near(question.region((ax, ay, ax + 200, ay + 10)), (0, 255, 0)) > 20,
                  "no answer text in the answer colour")
        if screenshots:
            display.save(os.path.join(screenshots, "question.png"))
        log("first question shown")

        answer_all(display, layout, log)
        if layout.analyse:
            page_to_result(display, layout, terminal)
        result = check_first_answers_result(display, layout, terminal, fixture)
        if screenshots:
            display.save(os.path.join(screenshots, "result.png"))
        log("result shown")

        # Credits open and close at once.
        right = (330, 42, 630, 200)
        credits = click_and_wait(display, layout.credits, right, "the credits view", result)
        check(colour_distance(credits.mean(layout.picture), terminal) < 20,
              "the credits view does not show the terminal picture")
        if screenshots:
            display.save(os.path.join(screenshots, "credits.png"))
        back = click_and_wait(display, layout.nocopy, right, "the result again", credits)
        check(back.differs(result, right) < 50, "closing the credits did not restore the result")
        log("credits opened and closed")

        # Restart: the first question again, with the terminal picture.
        again = click_and_wait(display, layout.restart, WHOLE, "the first question again", back)
        check(again.differs(question, answers_box) < 50, "restart did not show the first question")
        check(colour_distance(again.mean(layout.picture), terminal) < 20,
              "restart did not bring the terminal picture back")
        log("restarted")

        display.click(layout.exit[0] + 4, layout.exit[1] + 3)
        code, err = program.wait_exit(HANG)
        check(code == 0, f"exit code {code}; stderr: {err}")
        log("exit button: ended with 0")
    finally:
        program.kill()


def run_review(display, binary, folder, layout, fixture, screenshots, log):
    with open(os.path.join(folder, "config", "config.txt"), "ab") as f:
        f.write(b"\nanalyse_answers yes\n")
    layout.analyse = True
    program = Program(display, binary, folder)
    try:
        wait_for_window(display, program)
        intro = wait_for_intro(display, layout)
        terminal = intro.mean(layout.picture)
        click_and_wait(display, layout.start, WHOLE, "the first question", intro)
        answer_all(display, layout, log)
        qx, qy = layout.review
        area = (qx, qy, qx + 280, qy + 120)
        page = display.shot()
        check(colour_distance(page.mean(layout.picture), terminal) < 20,
              "the review does not show the terminal picture")
        check(page.differs(intro, area) > 200, "no review rows")
        if screenshots:
            display.save(os.path.join(screenshots, "review.png"))
        pages = page_to_result(display, layout, terminal)
        check(pages >= 2, "the review fitted on one page; it must be longer than one")
        log(f"review paged through {pages} pages to the result")
        display.click(layout.exit[0] + 4, layout.exit[1] + 3)
        code, err = program.wait_exit(HANG)
        check(code == 0, f"exit code {code}; stderr: {err}")
    finally:
        program.kill()


def press(display, key):
    display.run("xdotool", "key", key)


def key_and_wait(display, key, box, what, before=None, timeout=HANG):
    """Presses a key and waits until the canvas box has changed."""
    before = before or display.shot()
    press(display, key)
    return still(display, wait_until(display, lambda s: s.differs(before, box) > 40, what, timeout))


def keys_change_nothing(display, keys, what):
    before = display.shot()
    for key in keys:
        press(display, key)
    time.sleep(0.6)  # a dozen ticks: long enough for any transition to show
    after = display.shot()
    check(after.differs(before, (0, 0, CANVAS_W, CANVAS_H)) < 20,
          f"{what}: {' '.join(keys)} changed the screen")


def run_keys(display, binary, folder, layout, fixture, screenshots, log):
    program = Program(display, binary, folder)
    try:
        wait_for_window(display, program)
        # The pointer rests on the bare background, so that no hover changes the screen and
        # the keyboard goes to the window under it.
        display.run("xdotool", "mousemove", "10", str(200 * SCALE))
        intro = wait_for_intro(display, layout)
        terminal = intro.mean(layout.picture)
        keys_change_nothing(display, ["1", "0", "KP_1"], "the intro")

        ax, ay = layout.answer
        answers_box = (ax, ay, ax + 200, ay + 30)
        question = key_and_wait(display, "Return", answers_box, "the first question", intro)
        log("Return started the questionnaire")
        hidden = [str(layout.answers[0] + 1)] if layout.answers[0] < 9 else []
        keys_change_nothing(display, hidden + ["space", "Return", "KP_Enter"], "a question")

        shot = question
        for q in range(layout.questions):
            # The first answer each time, from the main row and once from the keypad.
            shot = key_and_wait(display, "KP_1" if q == 1 else "1", WHOLE,
                                f"the screen after answer {q + 1}", shot)
        log(f"answered {layout.questions} questions with digit keys")
        result = check_first_answers_result(display, layout, terminal, fixture)
        keys_change_nothing(display, ["1", "2"], "the result")
        log("result shown")

        again = key_and_wait(display, "space", WHOLE, "the first question again", result)
        check(again.differs(question, answers_box) < 50, "Space did not show the first question")
        log("Space started again")
        press(display, "Escape")
        code, err = program.wait_exit(HANG)
        check(code == 0, f"exit code {code}; stderr: {err}")
        log("Esc: ended with 0")
    finally:
        program.kill()


def run_closing(display, binary, folder, layout, fixture, screenshots, log):
    program = Program(display, binary, folder)
    try:
        wait_for_window(display, program)
        wait_for_intro(display, layout)
        display.run("xdotool", "mousemove", "600", "400")
        display.run("xdotool", "key", "alt+F4")
        code, err = program.wait_exit(HANG)
        check(code == 0, f"exit code {code}; stderr: {err}")
        log("Alt+F4: ended with 0")
    finally:
        program.kill()


def expect_failed_start(display, binary, folder, env, message, answer=None):
    """Starts the program, which must end with a failure status after printing message on
    standard error; answer(program), when given, does what the user must do first. Returns the
    status."""
    program = Program(display, binary, folder, env)
    try:
        if answer is not None:
            answer(program)
        code, err = program.wait_exit(HANG)
        check(message in err, f"no {message!r} on standard error: {err!r}")
        check(code != 0, "a start that failed reported success")
        return code
    finally:
        program.kill()


def dismiss_error_box(display, program):
    """Waits for the box titled "Error", checks the program waits for it, and presses Enter in
    it."""
    deadline = time.time() + HANG
    while display.window_geometry("Error").get("Map State") != "IsViewable":
        check(program.proc.poll() is None, "the program ended without showing its message box")
        check(time.time() < deadline, f"no message box within {HANG} s")
        time.sleep(0.1)
    time.sleep(0.5)
    check(program.proc.poll() is None, "the program did not wait for the message box")
    box = display.window_geometry("Error")["Window id"]
    display.run("xdotool", "windowfocus", box, "key", "Return")


def file_problem(path, folder, why="нет такого файла"):
    """What the box and standard error say of a file that cannot be read."""
    return (f"Error: Resource loading problem\nНе удалось прочесть файл {path}: {why}.\n"
            f"Программа читает данные из папки {folder}\n")


def run_missing(display, binary, folder, layout, fixture, screenshots, log):
    folder = os.path.realpath(folder)
    data = f"database/{layout.set}"
    # (what, the file removed, whether it is found missing before the window is shown)
    cases = [
        ("statistics", f"{data}/creastat.txt", True),
        ("creatures", f"{data}/creabase.txt", True),
        ("questions", f"{data}/creaques.txt", True),
        ("picture", "intf_gfx/backgr.jpg", False),
        ("font", "intf_gfx/font.bmp", False),
    ]
    for what, path, before_window in cases:
        full = os.path.join(folder, path)
        with open(full, "rb") as f:
            kept = f.read()
        os.remove(full)

        def answer(program, what=what, before_window=before_window):
            wait_for_error_box(display, program)
            if before_window:
                check(display.window_geometry().get("Map State") != "IsViewable",
                      f"missing {what}: the window is shown behind the box")
            dismiss_error_box(display, program)

        try:
            code = expect_failed_start(display, binary, folder, {}, file_problem(path, folder),
                                       answer)
        finally:
            with open(full, "wb") as f:
                f.write(kept)
        check(code == 1, f"missing {what}: ended with {code}, not 1")
        log(f"missing {what}: {path} named in the box and on standard error, ended with 1")

    # The configuration is optional: without it the defaults apply and the intro comes.
    os.remove(os.path.join(folder, "config", "config.txt"))
    program = Program(display, binary, folder)
    try:
        wait_for_window(display, program)
        # The default intro: white text, no shadow, right of the screens.
        wait_until(display,
                   lambda shot: count_near(shot.region((330, 48, 630, 100)), (255, 255, 255)) > 200,
                   "the intro with the default texts")
        press(display, "Escape")
        code, err = program.wait_exit(HANG)
        check(code == 0 and "Error" not in err, f"without a configuration: {code}, {err!r}")
        log("missing configuration: the intro with the defaults")
    finally:
        program.kill()


def run_command_line(display, binary, folder, layout, fixture, screenshots, log, version=None):
    def run_quick(*args, cwd=folder):
        out = subprocess.run([binary, *args], cwd=cwd, env=display.env, capture_output=True,
                             timeout=HANG)
        return out.returncode, out.stdout.decode(), out.stderr.decode()

    code, out, err = run_quick("--version")
    check(code == 0 and err == "" and out.startswith("creaquiz "), f"--version: {code} {out!r}")
    if version:
        check(out == f"creaquiz {version}\n", f"--version says {out!r}, not {version}")
    code, out, err = run_quick("--help")
    check(code == 0 and err == "" and "--data" in out and "--version" in out,
          f"--help: {code} {out!r} {err!r}")
    log("--version and --help on standard output, status 0")
    # Usage errors end at once with 2, before any window.
    for args in (["--frobnicate"], ["extra"], ["--data"], ["--data="], ["-x", "--help"]):
        started = time.time()
        code, out, err = run_quick(*args)
        check(code == 2, f"{args}: status {code}, not 2")
        check(out == "" and err.startswith("creaquiz: ") and "Использование: creaquiz" in err,
              f"{args}: no usage on standard error: {err!r}")
        log(f"{args}: status 2 after {time.time() - started:.2f} s")
    log("unknown options and stray arguments: usage on standard error, status 2")

    with tempfile.TemporaryDirectory(prefix="cq-e2e-cli-") as work:
        work = os.path.realpath(work)
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        nowhere = os.path.join(work, "none")
        code, out, err = run_quick("--data", nowhere, cwd=empty)
        check(code == 1 and nowhere in err, f"--data to nowhere: {code} {err!r}")

        # --data from an empty folder; the installed layout, found from the program's own
        # place (also through a link to it); and a program with nothing beside it, whose start
        # names what it could not find in the working folder.
        prefix = os.path.join(work, "prefix")
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "share"))
        shutil.copy(binary, os.path.join(prefix, "bin", "creaquiz"))
        shutil.copytree(folder, os.path.join(prefix, "share", "creaquiz"))
        os.symlink(os.path.join(prefix, "bin", "creaquiz"), os.path.join(work, "link"))
        lone = os.path.join(work, "lone")
        os.mkdir(lone)
        shutil.copy(binary, os.path.join(lone, "creaquiz"))
        # (what, program, arguments, working folder)
        starts = [
            ("--data DIR", binary, ["--data", folder], empty),
            ("--data=DIR", binary, ["--data=" + folder], empty),
            ("--data content, from the folder above it", binary,
             ["--data", os.path.basename(folder)], os.path.dirname(folder)),
            ("installed beside the program", os.path.join(prefix, "bin", "creaquiz"), [], empty),
            ("through a link", os.path.join(work, "link"), [], empty),
        ]
        for what, program_path, args, cwd in starts:
            program = Program(display, program_path, cwd, args=args)
            try:
                wait_for_window(display, program)
                wait_for_intro(display, layout)
                press(display, "Escape")
                code, err = program.wait_exit(HANG)
                check(code == 0, f"{what}: ended with {code}: {err!r}")
            finally:
                program.kill()
            log(f"{what}: the intro")
        code = expect_failed_start(
            display, os.path.join(lone, "creaquiz"), empty, {},
            file_problem("database/varden/creastat.txt", empty),
            lambda program: dismiss_error_box(display, program))
        log(f"nothing to read: the first missing file named, ended with {code}")


def children(pid):
    """The processes whose parent is pid."""
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                found += [int(c) for c in f.read().split()]
        except FileNotFoundError:
            pass
    return found


def running(pid):
    """Whether the process exists and is not a zombie (an ended child that nobody reaped)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def wait_for_error_box(display, program):
    deadline = time.time() + HANG
    while display.window_geometry("Error").get("Map State") != "IsViewable":
        check(program.proc.poll() is None, "the program ended without showing its message box")
        check(time.time() < deadline, f"no message box within {HANG} s")
        time.sleep(0.1)


def run_signals(display, binary, folder, layout, fixture, screenshots, log):
    # Files whose absence stops the start with a box: a data file before the window is shown
    # (the quickest box, well within timeout's 10 s even on a busy machine), a picture with the
    # window up behind it.
    kept = {}
    for path in (f"database/{layout.set}/creastat.txt", "intf_gfx/backgr.jpg"):
        with open(os.path.join(folder, path), "rb") as f:
            kept[path] = f.read()
    statistics, background = kept
    # (what, how the program is started, the file missing or None, the signal or None: timeout
    # sends it)
    cases = [
        ("timeout -s TERM 10 with the box up", ("timeout", "-s", "TERM", "10"), statistics, None),
        ("SIGTERM with the box up", (), background, signal.SIGTERM),
        ("SIGINT with the box up", (), background, signal.SIGINT),
        ("SIGTERM on the intro", (), None, signal.SIGTERM),
        ("SIGINT on the intro", (), None, signal.SIGINT),
    ]
    for what, wrapper, missing, sig in cases:
        for path, data in kept.items():
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data)
        screen = "box" if missing else "intro"
        if missing:
            os.remove(os.path.join(folder, missing))
        program = Program(display, binary, folder, wrapper=wrapper)
        try:
            started = time.time()
            if screen == "box":
                wait_for_error_box(display, program)
            else:
                wait_for_window(display, program)
                wait_for_intro(display, layout)
            # The program itself, under timeout its child; and whatever it started.
            pid = children(program.proc.pid)[0] if wrapper else program.proc.pid
            kids = children(pid)
            if sig is None:
                # timeout sends its signal 10 s after the start; the program must end on it.
                code, _ = program.wait_exit(HANG)
                took = time.time() - started
            else:
                sent = time.time()
                os.kill(pid, sig)
                code, _ = program.wait_exit(HANG)
                took = time.time() - sent
            check(code != 0, f"{what}: ended with status 0")
            deadline = time.time() + HANG
            while (running(pid) or any(running(k) for k in kids)) and time.time() < deadline:
                time.sleep(0.1)
            check(not running(pid), f"{what}: the program still runs")
            left = [k for k in kids if running(k)]
            check(not left, f"{what}: its processes {left} still run")
            tree = display.run("xwininfo", "-root", "-tree").stdout.decode(errors="replace")
            check('"Error":' not in tree and '"Form1":' not in tree,
                  f"{what}: a window of the program is still on the screen")
            log(f"{what}: ended with {code} after {took:.1f} s, "
                f"{len(kids)} child process(es) gone with it")
        finally:
            program.kill()


def run_nodisplay(display, binary, folder, layout, fixture, screenshots, log):
    # A display nobody serves: SDL would fall back to a driver that shows nothing, and the
    # program would run where nobody can see or end it.
    number = next(n for n in range(4000, 5000)
                  if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                  and not os.path.exists(f"/tmp/.X{n}-lock"))
    for wayland in ("cq-e2e-none", None):
        env = {"DISPLAY": f":{number}", "WAYLAND_DISPLAY": wayland, "SDL_VIDEODRIVER": None,
               "XDG_RUNTIME_DIR": None}
        program = Program(display, binary, folder, env)
        try:
            code, err = program.wait_exit(HANG)
        finally:
            program.kill()
        # Its own line; without a Wayland compositor named, nothing else (Wayland's library
        # would add one of its own if tried).
        expected = f"Cannot open a display (DISPLAY=:{number}): no X server answers\n"
        said = err if wayland is None else err[-len(expected):]
        check(said == expected, f"no display (WAYLAND_DISPLAY={wayland}): said {err!r}")
        check(code != 0, "a start that failed reported success")
        log(f"no display (WAYLAND_DISPLAY={wayland}): said so and ended with {code}")


RUNS = {"play": run_play, "review": run_review, "keys": run_keys, "closing": run_closing,
        "missing": run_missing, "signals": run_signals, "nodisplay": run_nodisplay,
        "cli": run_command_line}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--tool", required=True, help="creaquiz-tool, which reads the layout")
    parser.add_argument("--content", required=True)
    parser.add_argument("--font", help="glyph atlas to put into intf_gfx")
    parser.add_argument("--font-generator", help="script that writes the glyph atlas")
    parser.add_argument("--fixture", action="store_true",
                        help="the test questionnaire: check its known colours too")
    parser.add_argument("--screenshots", help="save intro, question, review, result here")
    parser.add_argument("--runs",
                        default="play,review,keys,closing,missing,signals,nodisplay,cli")
    parser.add_argument("--version", help="what --version must print after the name")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    display = Display()
    failed = []
    try:
        for name in args.runs.split(","):
            def log(message, name=name):
                print(f"[{name}] {message}", flush=True)
            with tempfile.TemporaryDirectory(prefix="cq-e2e-") as folder:
                folder = os.path.join(folder, "content")
                shutil.copytree(args.content, folder)
                font = os.path.join(folder, "intf_gfx", "font.bmp")
                if args.font:
                    shutil.copy(args.font, font)
                if args.font_generator:
                    subprocess.run([sys.executable, args.font_generator, font], check=True)
                layout = Layout(args.tool, folder)
                try:
                    extra = {"version": args.version} if name == "cli" else {}
                    RUNS[name](display, binary, folder, layout, args.fixture, args.screenshots,
                               log, **extra)
                    log("passed")
                except Failure as e:
                    log("FAILED: " + str(e))
                    failed.append(name)
    finally:
        display.close()
    if failed:
        print("failed runs: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
