#!/usr/bin/env python3
"""The Windows build under Wine, on its own Xvfb, driven with xdotool.

One Wine prefix in a temporary folder for all runs, its server kept alive between them. The
download's zip is unpacked into a folder whose path has Cyrillic letters, as a user's profile
folder may, and the programs are started from another, empty folder.

Runs:
  intro     the intro of creaquiz.exe against the Linux program's on the same screen
  clicks    a whole questionnaire by mouse to the result; the creature shown is the one
            `creaquiz-tool score` names for those answers; Alt+F4 ends it with 0
  keys      the same by keyboard, other answers; Esc ends it with 0
  missing   without the questions file: a message box, the file named on standard error, 1
  tool      creaquiz-tool.exe dump, score and lint print byte for byte what the Linux tool does
  paths     a data folder past 260 characters is read; one on a network share is refused with
            a message and status 1
  installer the installer installs silently, the installed program plays to the result, and
            the uninstaller removes every file, shortcut and registry entry it made

Usage: wine_test.py --windows-build DIR --binary LINUX_CREAQUIZ --tool LINUX_TOOL
       --content DIR --version VERSION [--runs ...] [--screenshot PNG]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import run_e2e as e2e  # noqa: E402
from run_e2e import Failure, check  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\creaquiz"


class Wine:
    """A fresh 64-bit prefix under a temporary folder, its server kept running until close()."""

    def __init__(self, display):
        self.root = tempfile.mkdtemp(prefix="cq-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        os.environ.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                          WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        display.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                           WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        # Windows' SDL has its own driver; the Linux runs name x11 themselves.
        display.env.pop("SDL_VIDEODRIVER", None)
        self.env = display.env
        self.desktop = None
        try:
            self.start()
        except BaseException:
            self.close()
            raise

    def start(self):
        started = time.time()
        # The server stays until close(); the prefix is made by the first program. The
        # processes that stay with it (services, devices, the desktop) are started here, away
        # from the pipes of the programs under test, which they would otherwise hold open.
        quiet = dict(env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
        os.makedirs(self.prefix)
        subprocess.run(["wineserver", "-p"], timeout=60, check=True, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], timeout=300, check=True, **quiet)
        self.desktop = subprocess.Popen(["wine", "explorer", "/desktop"], start_new_session=True,
                                        **quiet)
        # Without a window manager Wine would wait 2 s for one on every window it destroys.
        subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                        "/t", "REG_SZ", "/d", "N", "/f"], timeout=60, check=True, **quiet)
        print(f"[wine] prefix ready in {time.time() - started:.1f} s", flush=True)

    def run(self, *args, timeout=60, cwd=None):
        out = subprocess.run(["wine", *args], env=self.env, capture_output=True, timeout=timeout,
                             cwd=cwd)
        check(out.returncode == 0,
              f"wine {' '.join(args)}: {out.returncode} {out.stderr.decode(errors='replace')}")
        return out

    def windows_path(self, path):
        return "Z:" + path.replace("/", "\\")

    def launcher(self, exe):
        """A command that starts exe under Wine, for run_e2e's Program."""
        script = os.path.join(self.root, os.path.basename(exe) + f"-{abs(hash(exe))}.sh")
        with open(script, "w") as f:
            f.write(f"#!/bin/sh\nexec wine '{exe}' \"$@\"\n")
        os.chmod(script, 0o755)
        return script

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)
        try:
            if self.desktop is not None:
                self.desktop.wait(10)
        except subprocess.TimeoutExpired:
            self.desktop.kill()
            self.desktop.wait()
        shutil.rmtree(self.root, ignore_errors=True)


# --- what the tool says of the questionnaire ------------------------------------------------

def tool_json(tool, folder, *args):
    out = subprocess.run([tool, "--root", folder, *args], capture_output=True, timeout=60)
    check(out.returncode == 0, f"creaquiz-tool {' '.join(args)}: {out.stderr!r}")
    return json.loads(out.stdout)


def picture_means(tool, folder):
    """Each creature's id and the mean colour of its picture (ImageMagick)."""
    data = tool_json(tool, folder, "dump")
    means = {}
    for creature in data["creatures"]:
        image = os.path.join(folder, creature["image"].replace("\\", "/"))
        out = subprocess.run([e2e.CONVERT, image, "-resize", "1x1!", "-depth", "8", "rgb:-"],
                             capture_output=True, timeout=30)
        check(out.returncode == 0 and len(out.stdout) == 3, f"cannot read {image}")
        means[creature["id"]] = tuple(out.stdout)
    return means


def check_result_creature(shot, layout, means, expected, what):
    """The picture on screen A is the expected creature's, and no other creature's is closer."""
    shown = shot.mean(layout.picture)
    nearest = min(means, key=lambda c: e2e.colour_distance(shown, means[c]))
    check(nearest == expected,
          f"{what}: screen A shows {nearest}'s picture (mean {shown}), the tool says {expected}")


def to_result(display, layout, terminal, by_keys):
    """From the last answer's screen through the review pages, if any, to the result."""
    shot = display.shot()
    for _ in range(layout.questions + 1):
        if e2e.colour_distance(shot.mean(layout.picture), terminal) > 20:
            return shot
        if by_keys:
            shot = e2e.key_and_wait(display, "Return", e2e.WHOLE, "the next review page", shot)
        else:
            e2e.page_to_result(display, layout, terminal)
            shot = display.shot()
    raise Failure("the result never came")


def focus(display):
    """Gives the program's window the keyboard. There is no window manager: an SDL program on
    X takes the focus itself as its window shows, Wine's windows wait for a click or for it to
    be given, as a manager would on a Windows desktop."""
    wid = display.window_geometry()["Window id"]
    display.run("xdotool", "windowfocus", "--sync", wid)


# --- the runs -------------------------------------------------------------------------------

def run_intro(ctx, log):
    whole = (0, 0, e2e.CANVAS_W, e2e.CANVAS_H)
    total = e2e.CANVAS_W * e2e.CANVAS_H
    # The Linux program on an X server of its own: Wine's desktop window on the other one may
    # come over any window that is not Wine's.
    linux_display = e2e.Display()
    try:
        program = e2e.Program(linux_display, ctx.linux_binary, ctx.content_copy)
        try:
            e2e.wait_for_window(linux_display, program)
            last = [e2e.wait_for_intro(linux_display, ctx.layout)]

            # Come in whole and holding still (but for a blinking caret).
            def still(shot):
                settled = shot.differs(last[0], whole, threshold=8) < total // 1000
                last[0] = shot
                time.sleep(0.4)
                return settled
            reference = e2e.wait_until(linux_display, still, "the Linux intro to settle", 20)
            e2e.press(linux_display, "Escape")
            code, err = program.wait_exit(10)
            check(code == 0, f"Linux: Esc ended it with {code}: {err}")
        finally:
            program.kill()
    finally:
        linux_display.close()
    log("the Linux program's intro taken")

    program = e2e.Program(ctx.display, ctx.exe, ctx.elsewhere)
    try:
        started = time.time()
        e2e.wait_for_window(ctx.display, program)
        last = [e2e.wait_for_intro(ctx.display, ctx.layout)]

        def same(shot):
            last[0] = shot
            return shot.differs(reference, whole, threshold=24) < total // 200
        try:
            shot = e2e.wait_until(ctx.display, same, "the Linux program's intro", 20)
        except Failure:
            saved = os.path.join(tempfile.gettempdir(), "cq-wine-intro.png")
            ctx.display.save(saved)
            differing = last[0].differs(reference, whole, threshold=24)
            raise Failure(f"the intro under Wine is not the Linux program's intro: {differing} "
                          f"of {total} sampled pixels differ (the screen: {saved})")
        if ctx.screenshot:
            ctx.display.save(ctx.screenshot)
        log(f"intro under Wine after {time.time() - started:.1f} s: "
            f"{shot.differs(reference, whole, threshold=24)} of {total} sampled pixels differ "
            f"from the Linux program's")
        focus(ctx.display)
        e2e.press(ctx.display, "Escape")
        code, err = program.wait_exit(10)
        check(code == 0, f"Esc ended it with {code}: {err}")
    finally:
        program.kill()


def play(ctx, log, by_keys, positions_of):
    """Plays the whole questionnaire; returns the positions answered."""
    program = e2e.Program(ctx.display, ctx.exe, ctx.elsewhere)
    layout = ctx.layout
    try:
        e2e.wait_for_window(ctx.display, program)
        ctx.display.run("xdotool", "mousemove", "10", str(200 * e2e.SCALE))
        intro = e2e.wait_for_intro(ctx.display, layout)
        focus(ctx.display)
        terminal = intro.mean(layout.picture)
        ax, ay = layout.answer
        answers_box = (ax, ay, ax + 200, ay + 30)
        if by_keys:
            shot = e2e.key_and_wait(ctx.display, "Return", answers_box, "the first question", intro)
        else:
            shot = e2e.click_and_wait(ctx.display, layout.start, answers_box,
                                      "the first question", intro)
        positions = [positions_of(q) for q in range(layout.questions)]
        for q, p in enumerate(positions):
            if by_keys:
                shot = e2e.key_and_wait(ctx.display, str((p + 1) % 10), e2e.WHOLE,
                                        f"the screen after answer {q + 1}", shot)
            else:
                # Answers stand one under another from the first one's place.
                shot = e2e.click_and_wait(ctx.display, (ax, ay), e2e.WHOLE,
                                          f"the screen after answer {q + 1}", shot)
        result = to_result(ctx.display, layout, terminal, by_keys)
        score = tool_json(ctx.linux_tool, ctx.content_copy, "score", *map(str, positions))
        check_result_creature(result, layout, ctx.means, score["bestId"],
                              "keys" if by_keys else "clicks")
        log(f"{layout.questions} answers {'by keys' if by_keys else 'by clicks'}: the result "
            f"shows {score['bestId']}, as creaquiz-tool score says")
        ctx.display.run("xdotool", "mousemove", "600", "400")
        focus(ctx.display)
        e2e.press(ctx.display, "Escape" if by_keys else "alt+F4")
        code, err = program.wait_exit(10)
        check(code == 0, f"{'Esc' if by_keys else 'Alt+F4'}: ended with {code}: {err}")
        log(f"{'Esc' if by_keys else 'Alt+F4'}: ended with 0")
    finally:
        program.kill()


def run_clicks(ctx, log):
    play(ctx, log, False, lambda q: 0)


def run_keys(ctx, log):
    answers = ctx.layout.answers
    play(ctx, log, True, lambda q: (q * 7 + 3) % min(answers[q], 10))


def run_missing(ctx, log):
    path = f"database/{ctx.layout.set}/creaques.txt"
    full = os.path.join(ctx.install, path)
    with open(full, "rb") as f:
        kept = f.read()
    os.remove(full)
    program = e2e.Program(ctx.display, ctx.exe, ctx.elsewhere)
    try:
        e2e.wait_for_error_box(ctx.display, program)
        check(ctx.display.window_geometry().get("Map State") != "IsViewable",
              "the window is shown behind the box")
        e2e.dismiss_error_box(ctx.display, program)
        code, err = program.wait_exit(10)
        folder = ctx.wine.windows_path(ctx.install)
        said = f"Не удалось прочесть файл {path}: нет такого файла.\n" \
               f"Программа читает данные из папки {folder}"
        check(said in err, f"standard error does not say {said!r}: {err!r}")
        check(code == 1, f"ended with {code}, not 1")
        log(f"missing {path}: named in the box and on standard error with the Cyrillic "
            f"folder, ended with 1")
    finally:
        program.kill()
        with open(full, "wb") as f:
            f.write(kept)


def run_tool(ctx, log):
    answers = ctx.layout.answers
    positions = [str(q % answers[q]) for q in range(ctx.layout.questions)]
    work = os.path.dirname(ctx.content_copy)
    name = os.path.basename(ctx.content_copy)
    # A copy with faults for lint to report: a key and value with '=' between them, a
    # picture that is not one.
    faulty = os.path.join(work, "faulty")
    shutil.copytree(ctx.content_copy, faulty, dirs_exist_ok=True)
    with open(os.path.join(faulty, "config", "config.txt"), "ab") as f:
        f.write(b"\nwindow_width = 640\n")
    with open(os.path.join(faulty, "intf_gfx", "xz.jpg"), "wb") as f:
        f.write(b"not a picture")
    for args in (["--root", name, "dump"], ["--root", name, "score", *positions],
                 ["--root", name, "lint"], ["--root", "faulty", "lint"],
                 ["--root", name, "score", "9"], ["--root", "faulty", "dump"]):
        linux = subprocess.run([ctx.linux_tool, *args], cwd=work, capture_output=True, timeout=60)
        windows = subprocess.run(["wine", ctx.tool_exe, *args], cwd=work, env=ctx.wine.env,
                                 capture_output=True, timeout=60)
        check(windows.returncode == linux.returncode,
              f"{args}: status {windows.returncode} under Wine, {linux.returncode} on Linux")
        check(windows.stdout == linux.stdout,
              f"{args}: standard output differs ({len(windows.stdout)} against "
              f"{len(linux.stdout)} bytes)")
        check(windows.stderr == linux.stderr,
              f"{args}: standard error differs: {windows.stderr!r} against {linux.stderr!r}")
        log(f"creaquiz-tool.exe {' '.join(args)[:60]}: status {linux.returncode}, "
            f"{len(linux.stdout)} + {len(linux.stderr)} bytes, as on Linux")
    # The questionnaire under the Cyrillic folder, named on the command line.
    out = subprocess.run(["wine", ctx.tool_exe, "--root", ctx.install, "dump"], cwd=work,
                         env=ctx.wine.env, capture_output=True, timeout=60)
    linux = subprocess.run([ctx.linux_tool, "--root", ctx.install, "dump"], capture_output=True,
                           timeout=60)
    check(out.returncode == 0 and out.stdout == linux.stdout,
          f"--root {ctx.install}: {out.returncode} {out.stderr!r}")
    log("creaquiz-tool.exe --root with Cyrillic letters: the same dump")


def run_paths(ctx, log):
    """A data folder past the old 260-character limit works; one on a network share that does
    not answer is refused with a message and status 1, without a system dialog or a crash."""
    deep = os.path.join(os.path.dirname(ctx.content_copy),
                        *[f"папка-с-длинным-именем-{n:02d}" for n in range(12)], "content")
    shutil.copytree(ctx.content_copy, deep)
    check(len(ctx.wine.windows_path(deep)) > 260, "the long path is not long")
    linux = subprocess.run([ctx.linux_tool, "--root", deep, "dump"], capture_output=True,
                           timeout=60)
    windows = subprocess.run(["wine", ctx.tool_exe, "--root", deep, "dump"], env=ctx.wine.env,
                             capture_output=True, timeout=60)
    check(windows.returncode == 0 and windows.stdout == linux.stdout,
          f"creaquiz-tool.exe on a long path: {windows.returncode} {windows.stderr!r}")
    program = e2e.Program(ctx.display, ctx.exe, ctx.elsewhere, args=["--data", deep])
    try:
        e2e.wait_for_window(ctx.display, program)
        e2e.wait_for_intro(ctx.display, ctx.layout)
        focus(ctx.display)
        e2e.press(ctx.display, "Escape")
        code, err = program.wait_exit(10)
        check(code == 0, f"--data on a long path: ended with {code}: {err}")
    finally:
        program.kill()
    log(f"a data folder of {len(ctx.wine.windows_path(deep))} characters: the tool and the "
        f"program read it")
    share = r"\\server\share\quiz"
    out = subprocess.run(["wine", os.path.join(ctx.install, "creaquiz.exe"), "--data", share],
                         cwd=ctx.elsewhere, env=ctx.wine.env, capture_output=True, timeout=60)
    err = out.stderr.decode(errors="replace")
    check(out.returncode == 1 and f"не удаётся перейти в папку данных {share}" in err,
          f"--data {share}: {out.returncode} {err!r}")
    log(f"--data {share}: refused with a message, status 1")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder)
                  for d, _, fs in os.walk(folder) for f in fs)


def run_installer(ctx, log):
    drive = os.path.join(ctx.wine.prefix, "drive_c")
    target = os.path.join(drive, "Program Files", "creaquiz")
    menu = os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                        "creaquiz.lnk")
    before = set(files_under(drive))
    started = time.time()
    ctx.wine.run(ctx.setup, "/S", timeout=120)
    # The installer returns when it is done; the files are there.
    check(os.path.isfile(os.path.join(target, "creaquiz.exe")), "no creaquiz.exe installed")
    check(os.path.isfile(os.path.join(target, "uninstall.exe")), "no uninstaller")
    check(os.path.isfile(menu), "no Start-menu entry")
    installed = files_under(target)
    shipped = files_under(ctx.install)
    check(set(shipped) <= set(installed), f"not installed: {set(shipped) - set(installed)}")
    key = ctx.wine.run("reg", "query", UNINSTALL_KEY, "/reg:64").stdout.decode(errors="replace")
    check("DisplayName" in key and "UninstallString" in key and "uninstall.exe" in key,
          f"the uninstall entry: {key!r}")
    log(f"installed silently in {time.time() - started:.1f} s: {len(installed)} files, the "
        f"Start-menu entry, the uninstall entry")

    ctx.exe = ctx.wine.launcher(os.path.join(target, "creaquiz.exe"))
    play(ctx, log, False, lambda q: 0)

    ctx.wine.run(os.path.join(target, "uninstall.exe"), "/S", timeout=120)
    # The uninstaller runs a copy of itself from the temporary folder and returns at once.
    deadline = time.time() + 60
    while (os.path.exists(target) or os.path.exists(menu)) and time.time() < deadline:
        time.sleep(0.2)
    check(not os.path.exists(target), f"left installed: {files_under(target)}")
    check(not os.path.exists(menu), "the Start-menu entry is still there")
    query = subprocess.run(["wine", "reg", "query", UNINSTALL_KEY, "/reg:64"], env=ctx.wine.env,
                           capture_output=True, timeout=60)
    check(query.returncode != 0, "the uninstall entry is still in the registry")
    # Nothing else of the installer's is left on the drive (the uninstaller's own copy in the
    # temporary folder and Wine's own files aside).
    left = [f for f in set(files_under(drive)) - before
            if "creaquiz" in f.lower() or f.lower().startswith("program files")]
    check(not left, f"left behind: {left}")
    log("uninstalled silently: no file, shortcut or registry entry left")


RUNS = {"intro": run_intro, "clicks": run_clicks, "keys": run_keys, "missing": run_missing,
        "tool": run_tool, "paths": run_paths, "installer": run_installer}


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--binary", required=True, help="the Linux creaquiz")
    parser.add_argument("--tool", required=True, help="the Linux creaquiz-tool")
    parser.add_argument("--content", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--runs", default="intro,clicks,keys,missing,tool,paths,installer")
    parser.add_argument("--screenshot", help="where to save the intro under Wine (PNG)")
    args = parser.parse_args()

    build = os.path.abspath(args.windows_build)
    dist = os.path.join(build, "dist")
    zip_path = os.path.join(dist, f"creaquiz-{args.version}-win64.zip")
    setup = os.path.join(dist, f"creaquiz-{args.version}-setup.exe")
    for path in (zip_path, setup):
        check(os.path.isfile(path), f"{path} is not built (scripts/windows.sh)")

    ctx = Context()
    ctx.linux_binary = os.path.abspath(args.binary)
    ctx.linux_tool = os.path.abspath(args.tool)
    ctx.screenshot = args.screenshot and os.path.abspath(args.screenshot)
    ctx.setup = setup
    ctx.display = e2e.Display()
    ctx.wine = None
    work = tempfile.mkdtemp(prefix="cq-win-")
    failed = []
    try:
        ctx.wine = Wine(ctx.display)
        # The download, unpacked under a folder a Windows user might have.
        user = os.path.join(work, "Пользователь", "Рабочий стол")
        os.makedirs(user)
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(user)
        ctx.install = os.path.join(user, f"creaquiz-{args.version}-win64")
        for exe in ("creaquiz.exe", "creaquiz-tool.exe"):
            os.chmod(os.path.join(ctx.install, exe), 0o755)
        ctx.exe = ctx.wine.launcher(os.path.join(ctx.install, "creaquiz.exe"))
        ctx.tool_exe = os.path.join(ctx.install, "creaquiz-tool.exe")
        ctx.elsewhere = os.path.join(work, "elsewhere")
        os.mkdir(ctx.elsewhere)
        ctx.content_copy = os.path.join(work, "content")
        shutil.copytree(args.content, ctx.content_copy)
        ctx.layout = e2e.Layout(ctx.linux_tool, ctx.content_copy)
        ctx.means = picture_means(ctx.linux_tool, ctx.content_copy)
        for name in args.runs.split(","):
            def log(message, name=name):
                print(f"[{name}] {message}", flush=True)
            started = time.time()
            try:
                RUNS[name](ctx, log)
                log(f"passed ({time.time() - started:.1f} s)")
            except Failure as e:
                log("FAILED: " + str(e))
                failed.append(name)
    finally:
        if ctx.wine is not None:
            ctx.wine.close()
        ctx.display.close()
        shutil.rmtree(work, ignore_errors=True)
    if failed:
        print("failed runs: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
