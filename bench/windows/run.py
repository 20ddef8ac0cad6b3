#!/usr/bin/python3
"""The Windows build's benchmark: the sizes of the programs and the downloads, and the start
to the first presented frame under Wine, creaquiz.exe against a bare SDL2 program cross-built
the same way (bench/windows/CMakeLists.txt), alternating, in one run.

Both programs report each swap on standard error (swap_probe_stderr.cpp); the time is from
the moment Wine is started to the arrival of the first line, on this side's clock. One Wine
prefix in a temporary folder, its server kept alive, as in the tests.

Usage: bench/windows/run.py --windows-build DIR --content DIR --version VERSION [--runs N]
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "support"))
from xserver import Xvfb  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080


def first_frame(argv, cwd, env, timeout=60):
    """Seconds from the start to the first swap line; the program is then ended."""
    started = time.monotonic()
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, start_new_session=True)
    buffer = b""
    try:
        while b"swap 1 " not in buffer:
            left = started + timeout - time.monotonic()
            if left <= 0 or not select.select([proc.stderr], [], [], left)[0]:
                raise RuntimeError(f"{argv}: no frame within {timeout} s")
            chunk = os.read(proc.stderr.fileno(), 4096)
            if not chunk:
                raise RuntimeError(f"{argv}: ended before its first frame: {buffer!r}")
            buffer += chunk
        return time.monotonic() - started
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    build = os.path.abspath(args.windows_build)
    dist = os.path.join(build, "dist")
    sizes = [
        ("creaquiz.exe", os.path.join(build, "app", "creaquiz.exe")),
        ("creaquiz-tool.exe", os.path.join(build, "tools", "creaquiz-tool.exe")),
        (f"creaquiz-{args.version}-win64.zip", os.path.join(dist, f"creaquiz-{args.version}-win64.zip")),
        (f"creaquiz-{args.version}-setup.exe", os.path.join(dist, f"creaquiz-{args.version}-setup.exe")),
    ]
    print("| file | size |")
    print("|---|---|")
    for name, path in sizes:
        print(f"| {name} | {os.path.getsize(path) / 1e6:.2f} MB ({os.path.getsize(path)} bytes) |")

    work = tempfile.mkdtemp(prefix="cq-winbench-")
    desktop = None
    server = Xvfb(SCREEN_W, SCREEN_H)
    env = server.env(WINEPREFIX=os.path.join(work, "prefix"), WINEDEBUG="-all",
                     WINEDLLOVERRIDES="mscoree,mshtml=", SDL_VIDEODRIVER=None)
    try:
        # What stays with the server is started away from the measured programs' pipes.
        quiet = dict(env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
        os.makedirs(env["WINEPREFIX"])
        subprocess.run(["wineserver", "-p"], check=True, timeout=60, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], check=True, timeout=300, **quiet)
        desktop = subprocess.Popen(["wine", "explorer", "/desktop"], start_new_session=True,
                                   **quiet)
        subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                        "/t", "REG_SZ", "/d", "N", "/f"], check=True, timeout=60, **quiet)
        content = os.path.join(work, "content")
        shutil.copytree(args.content, content)
        programs = {
            "creaquiz": ["wine", os.path.join(build, "bench", "windows", "creaquiz-probe.exe")],
            "bare": ["wine", os.path.join(build, "bench", "windows", "bare-sdl.exe")],
        }
        for argv in programs.values():  # once each, unmeasured: the files in the page cache
            first_frame(argv, content, env)
        times = {name: [] for name in programs}
        for _ in range(args.runs):
            for name, argv in programs.items():
                times[name].append(first_frame(argv, content, env))
        creaquiz = statistics.median(times["creaquiz"]) * 1000
        bare = statistics.median(times["bare"]) * 1000
        print()
        print("| benchmark | figure | floor | ratio |")
        print("|---|---|---|---|")
        print(f"| Start under Wine to the first presented frame (median of {args.runs} "
              f"alternating runs) | {creaquiz:.0f} ms | bare SDL2 under Wine: {bare:.0f} ms | "
              f"{creaquiz / bare:.2f}× |")
    finally:
        subprocess.run(["wineserver", "-k"], env=env, timeout=60)
        subprocess.run(["wineserver", "-w"], env=env, timeout=60)
        if desktop is not None:
            desktop.wait(10)
        server.close()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
