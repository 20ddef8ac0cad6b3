#!/usr/bin/env python3
"""One frame, two programs: the desktop program under its own Xvfb and the page in Chromium,
both at 1280 x 704 and both played to the result with the first answer of every row. The
desktop's screenshot is taken here; page_test.js's `desktop` case compares the page with it.

Usage: desktop_frame.py --binary CREAQUIZ --content DIR --out DIR -- NODE page_test.js ARGS...
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import run_e2e as e2e  # noqa: E402  (the desktop end-to-end run's own helpers)


def desktop_result(binary, tool, content, out_png):
    folder = tempfile.mkdtemp(prefix="cq-frame-")
    shutil.copytree(content, folder, dirs_exist_ok=True)
    display = e2e.Display()
    program = None
    try:
        program = e2e.Program(display, binary, folder)
        e2e.wait_for_window(display, program)
        layout = e2e.Layout(tool, folder)
        intro = e2e.wait_for_intro(display, layout)
        terminal = intro.mean(layout.picture)
        e2e.click_and_wait(display, layout.start, e2e.WHOLE, "the first question", intro)
        e2e.answer_all(display, layout, lambda m: None)
        if layout.analyse:
            e2e.page_to_result(display, layout, terminal)
        e2e.still(display)
        display.save(out_png)
    finally:
        if program is not None:
            program.kill()
        display.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("page_test", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    shot = os.path.join(args.out, "desktop-result.png")
    desktop_result(os.path.abspath(args.binary), os.path.abspath(args.tool), args.content, shot)
    command = [a for a in args.page_test if a != "--"]
    return subprocess.call(command + ["--desktop-shot", shot, "--out", args.out, "desktop"])


if __name__ == "__main__":
    sys.exit(main())
