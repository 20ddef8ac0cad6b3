#!/usr/bin/env python3
"""An X server of the caller's own, for the end-to-end and install tests and the benchmarks.

As a module: `with Xvfb(width, height) as x: subprocess.run(cmd, env=x.env())`.
As a command: `xserver.py WIDTHxHEIGHT [--black] -- COMMAND...` runs COMMAND with DISPLAY set to
a fresh server and ends with its status.
"""
import os
import select
import subprocess
import sys
import time


class Xvfb:
    """Xvfb on the first free display, with one screen of the given size.

    It never resets (-noreset): it would otherwise reset whenever its last client leaves (each
    xwininfo, each run of the program), refusing the connections that come meanwhile. With
    black=True the root is black (-br), so that only a program's own pixels are not.
    """

    def __init__(self, width, height, black=False):
        r, w = os.pipe()
        args = ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24",
                "-nolisten", "tcp", "-noreset"] + (["-br"] if black else [])
        self.proc = subprocess.Popen(args, pass_fds=(w,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(w)
        # Xvfb writes its display number to the descriptor once it accepts connections.
        number, deadline = b"", time.monotonic() + 20
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([r], [], [], left)[0]:
                    break
                chunk = os.read(r, 16)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(r)
        if not number.strip().isdigit():
            self.close()
            raise RuntimeError("Xvfb did not report its display")
        self.display = ":" + number.strip().decode()

    def env(self, **changes):
        """The caller's environment with DISPLAY naming this server; a change of None removes
        the variable. A dict, so the given DISPLAY replaces the inherited one."""
        env = dict(os.environ, DISPLAY=self.display)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def main(argv):
    if "--" not in argv or argv.index("--") == 0 or argv[-1] == "--":
        print("usage: xserver.py WIDTHxHEIGHT [--black] -- COMMAND...", file=sys.stderr)
        return 2
    options, command = argv[:argv.index("--")], argv[argv.index("--") + 1:]
    width, height = (int(v) for v in options[0].split("x"))
    with Xvfb(width, height, black="--black" in options[1:]) as x:
        return subprocess.run(command, env=x.env()).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
