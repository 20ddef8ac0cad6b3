#!/usr/bin/python3
"""Runs the seven benchmarks against their floors and prints the table of docs/performance.md.

Called by bench/run.sh after the build. Everything runs in this one invocation: its own Xvfb
(1920x1080) for the programs that need a screen, Google Benchmark for loading and scoring,
callgrind for the readers' instructions per byte.
"""

import argparse
import json
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from xserver import Xvfb  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080
CANVAS_W, CANVAS_H = 640, 352
READERS = [  # (function, file of the limit set)
    ("readConfig", "config/config.txt"),
    ("readStatistics", "database/varden/creastat.txt"),
    ("readCreatureBase", "database/varden/creabase.txt"),
    ("readQuestions", "database/varden/creaques.txt"),
]


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- X server and programs


class Probed:
    """A program started with descriptor 3 carrying its swap log (bench/swap_probe.cpp)."""

    def __init__(self, argv, cwd, env):
        r, w = os.pipe()
        self.read_fd = r
        pid = os.fork()
        if pid == 0:  # child: note the moment of exec on the log, then become the program
            try:
                os.chdir(cwd)
                os.dup2(w, 3)
                devnull = os.open(os.devnull, os.O_WRONLY)
                os.dup2(devnull, 1)
                os.dup2(devnull, 2)
                os.write(3, f"exec {time.monotonic_ns()}\n".encode())
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(w)
        self.pid = pid
        self.buffer = b""
        self.exec_ns = None
        self.swaps = []  # (number, ns, (r, g, b))

    def poll_log(self, timeout):
        ready, _, _ = select.select([self.read_fd], [], [], timeout)
        if not ready:
            return False
        chunk = os.read(self.read_fd, 4096)
        if not chunk:
            return False
        self.buffer += chunk
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            parts = line.decode().split()
            if parts[0] == "exec":
                self.exec_ns = int(parts[1])
            elif parts[0] == "swap":
                self.swaps.append((int(parts[1]), int(parts[2]),
                                   tuple(int(v) for v in parts[3:6])))
        return True

    def wait_for_swap(self, accept, timeout=20.0):
        """The first logged swap that `accept` takes, waiting at most `timeout` seconds."""
        deadline = time.monotonic() + timeout
        seen = 0
        while time.monotonic() < deadline:
            for s in self.swaps[seen:]:
                if accept(s):
                    return s
            seen = len(self.swaps)
            self.poll_log(0.05)
        raise RuntimeError(f"no accepted frame within {timeout} s (swaps: {self.swaps})")

    def cpu_ns(self):
        """CPU time of all threads so far, in ns (scheduler statistics, ns resolution)."""
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except FileNotFoundError:
                pass
        return total

    def status_kb(self, field):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        raise RuntimeError(f"{field} not found")

    def stop(self):
        os.kill(self.pid, signal.SIGTERM)  # SDL turns it into a quit event
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                os.close(self.read_fd)
                return os.waitstatus_to_exitcode(status)
            self.poll_log(0.02)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.read_fd)
        return -9


def first_frame_bare(swap):
    return True  # its one cleared frame


def first_frame_program(swap):
    # The first paint presents the cleared frame first, then the first drawn frame; the drawn
    # one is the first whose centre is not the black of the clear.
    return swap[2] != (0, 0, 0)


# ---------------------------------------------------------------- 1, 5, 6: start-up, idle, memory


def startup(args, programs, env, workdir):
    results = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    order = list(programs)
    for warm in range(2):  # caches warm, not counted
        for name in order:
            p = Probed(programs[name][0], workdir, env)
            p.wait_for_swap(programs[name][1])
            p.stop()
    for i in range(args.startup_runs):
        for name in (order if i % 2 == 0 else order[::-1]):
            p = Probed(programs[name][0], workdir, env)
            swap = p.wait_for_swap(programs[name][1])
            # CPU time read just after the frame was seen: a little late, never early.
            cpu[name].append(p.cpu_ns() / 1e6)
            results[name].append((swap[1] - p.exec_ns) / 1e6)
            p.stop()
    return {"wall_ms": results, "cpu_ms": cpu}


def canvas_to_screen(cx, cy):
    return int((cx + 0.5) * SCREEN_W / CANVAS_W), int((cy + 0.5) * SCREEN_H / CANVAS_H)


def xdotool_click(display, cx, cy):
    x, y = canvas_to_screen(cx, cy)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"],
                   env=dict(os.environ, DISPLAY=display), check=True)


def count_questions(content):
    with open(os.path.join(content, "database", "varden", "creaques.txt"), "rb") as f:
        return sum(1 for line in f if line.lstrip().startswith(b"?"))


def idle_and_memory(args, programs, env, workdir, display, questions):
    out = {}
    for name, (argv, accept) in programs.items():
        p = Probed(argv, workdir, env)
        p.wait_for_swap(accept)
        time.sleep(2.0)  # let start-up work settle
        cpu0, t0 = p.cpu_ns(), time.monotonic_ns()
        time.sleep(args.idle_seconds)
        cpu1, t1 = p.cpu_ns(), time.monotonic_ns()
        while p.poll_log(0):
            pass
        idle_swaps = sum(1 for s in p.swaps if t0 <= s[1] <= t1)
        hwm_idle = p.status_kb("VmHWM")
        walked = False
        if name == "creaquiz":
            # Through the whole questionnaire: start, every question (first answer), every
            # review page to the result (more clicks than pages: the extra ones restart).
            xdotool_click(display, 345, 333)
            time.sleep(0.5)
            for _ in range(questions):
                xdotool_click(display, 345, 60)
                time.sleep(0.4)
            for _ in range(16):
                xdotool_click(display, 345, 333)
                time.sleep(0.4)
            walked = True
        hwm = p.status_kb("VmHWM")
        code = p.stop()
        out[name] = {
            "cpu_percent": 100.0 * (cpu1 - cpu0) / (t1 - t0),
            "idle_seconds": (t1 - t0) / 1e9,
            "idle_swaps": idle_swaps,
            "peak_rss_idle_mb": hwm_idle / 1024,
            "peak_rss_mb": hwm / 1024,
            "walked_quiz": walked,
            "exit_code": code,
        }
    return out


# ---------------------------------------------------------------- 2, 3: Google Benchmark


def google_benchmark(path, reps):
    res = subprocess.run([path, f"--benchmark_repetitions={reps}",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True)
    data = json.loads(res.stdout)
    out = {}
    for b in data["benchmarks"]:
        if reps > 1 and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            raise RuntimeError(f"{b['run_name']}: {b.get('error_message')}")
        scale = {"us": 1e-3, "ms": 1.0, "ns": 1e-6}[b["time_unit"]]
        out[b.get("run_name", b["name"])] = {
            "cpu_ms": b["cpu_time"] * scale,
            "wall_ms": b["real_time"] * scale,
            "mb_per_s": b.get("bytes_per_second", 0) / 1e6,
        }
    return out


def callgrind(build, content, workdir):
    limit = os.path.join(workdir, "limit")
    tool = os.path.join(build, "bench", "reader-cost")
    subprocess.run([tool, "make-limit", limit, os.path.join(content, "config", "config.txt")],
                   check=True)
    out = {}
    for reader, rel in READERS:
        cg = os.path.join(workdir, f"callgrind.{reader}")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={cg}",
                        "--collect-atstart=no", f"--toggle-collect={reader}*", tool, "run", limit,
                        reader], check=True, capture_output=True)
        with open(cg) as f:
            total = int(re.search(r"^totals: (\d+)", f.read(), re.M).group(1))
        size = os.path.getsize(os.path.join(limit, rel))
        out[reader] = {"instructions": total, "bytes": size, "per_byte": total / size}
    return out


# ---------------------------------------------------------------- 4, 7: in-process programs


def json_lines(text):
    return [json.loads(line) for line in text.splitlines() if line.startswith("{")]


def frames(build, content, display, count):
    res = subprocess.run([os.path.join(build, "bench", "frame-bench"), content, str(count)],
                         env=dict(os.environ, DISPLAY=display), capture_output=True, text=True,
                         check=True)
    return json_lines(res.stdout)


def startup_phases(build, content, display, runs):
    per = {}
    for _ in range(runs):
        res = subprocess.run([os.path.join(build, "bench", "startup-phases"), content],
                             env=dict(os.environ, DISPLAY=display), capture_output=True,
                             text=True, check=True)
        for x in json_lines(res.stdout):
            per.setdefault(x["phase"], []).append((x["wall_ms"], x["cpu_ms"]))
    return [{"phase": k, "wall_ms": statistics.median(w for w, _ in v),
             "cpu_ms": statistics.median(c for _, c in v)} for k, v in per.items()]


def click_photon(build, content, display):
    res = subprocess.run([os.path.join(build, "bench", "click-photon"), content],
                         env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    lines = json_lines(res.stdout)
    return {"clicks": [l for l in lines if "click" in l],
            "summary": next(l for l in lines if l.get("summary")), "exit_code": res.returncode}


# ---------------------------------------------------------------- table


def verdict(ok):
    return "met" if ok else "**missed**"


def table(r):
    rows = []
    s = r["startup"]["wall_ms"]
    prog, bare = statistics.median(s["creaquiz"]), statistics.median(s["bare"])
    rows.append(("1. Start-up, exec to first presented frame (median of %d alternating runs)"
                 % len(s["bare"]), f"{prog:.0f} ms", f"bare SDL2: {bare:.0f} ms",
                 f"{prog / bare:.2f}×", "≤ 1.5×", verdict(prog / bare <= 1.5)))
    tex = statistics.median(s["bare_textured"])
    rows.append(("1. (same runs) bare SDL2 whose first frame draws one 1024×512 texture "
                 "over the window and a blended quad", f"{tex:.0f} ms", f"bare SDL2: {bare:.0f} ms",
                 f"{tex / bare:.2f}×", "(second floor)", "—"))
    c = r["startup"]["cpu_ms"]
    pc, bc = statistics.median(c["creaquiz"]), statistics.median(c["bare"])
    tc = statistics.median(c["bare_textured"])
    rows.append(("1. (same runs) CPU time to first frame, all threads",
                 f"{pc:.0f} ms (textured bare: {tc:.0f} ms)", f"bare SDL2: {bc:.0f} ms",
                 f"{pc / bc:.2f}×", "(explains 1)", "—"))
    g = r["data"]
    for name, label in (("shipped_varden", "shipped varden"), ("shipped_tessor", "shipped tessor"),
                        ("shipped_kolm", "shipped kolm"), ("limit", "limit set")):
        b = g[f"StartupData/{name}"]
        rows.append((f"2. Start-up data sequence, {label} (median CPU time)",
                     f"{b['cpu_ms'] * 1000:.0f} µs ({b['mb_per_s']:.0f} MB/s)", "—", "—",
                     "(no budget)", "—"))
    for reader, _ in READERS:
        c = r["callgrind"][reader]
        rows.append((f"2. `{reader}`, limit set ({c['bytes']} bytes)",
                     f"{c['per_byte']:.1f} instructions/byte", "—", "—", "< 60",
                     verdict(c["per_byte"] < 60)))
    for variant in ("varden", "alt_varden", "tessor", "kolm"):
        b = r["scoring"][f"ComputeResult/{variant}"]
        rows.append((f"3. `computeResult`, {variant}, 128 × 256 (median CPU time)",
                     f"{b['cpu_ms'] * 1000:.0f} µs",
                     "—", "—", "< 2 ms", verdict(b["cpu_ms"] < 2.0)))
    f = r["frames"]
    review = [x for x in f if x["screen"].startswith("review_page")]
    worst = max(review, key=lambda x: x["ratio"])
    result = next(x for x in f if x["screen"] == "result")
    for x, label in ((worst, f"review page {worst['screen'].split('_')[-1]} (worst of "
                      f"{len(review)})"), (result, "result screen")):
        rows.append((f"4. Frame, {label}, {x['width']}×{x['height']}",
                     f"{x['frame_ms']:.1f} ms", f"background only: {x['background_ms']:.1f} ms",
                     f"{x['ratio']:.2f}×", "≤ 3×", verdict(x["ratio"] <= 3.0)))
    i = r["idle"]
    pc, bc = i["creaquiz"]["cpu_percent"], i["bare"]["cpu_percent"]
    rows.append((f"5. Idle CPU on the intro, {i['creaquiz']['idle_seconds']:.0f} s",
                 f"{pc:.2f} % of a core", f"bare SDL2 + 50 ms timer: {bc:.2f} %",
                 f"{pc / bc:.2f}×", "≤ 1.5× and < 1 %", verdict(pc / bc <= 1.5 and pc < 1.0)))
    pm, bm = i["creaquiz"]["peak_rss_mb"], i["bare"]["peak_rss_mb"]
    rows.append(("6. Peak RSS (whole questionnaire walked)", f"{pm:.1f} MB",
                 f"bare SDL2: {bm:.1f} MB", f"{pm / bm:.2f}×",
                 f"≤ 1.5× + 20 MB = {1.5 * bm + 20:.0f} MB", verdict(pm <= 1.5 * bm + 20)))
    c = r["click"]
    kinds = {}
    for x in c["clicks"]:
        kinds.setdefault(x["click"], []).append(x)
    parts = []
    for k in ("start", "answer", "last_answer", "review_page", "review_last_page", "restart"):
        if k in kinds:
            ticks = sorted({x["ticks"] for x in kinds[k]})
            expected = sorted({x["expected"] for x in kinds[k]})
            parts.append(f"{k.replace('_', ' ')}: {'/'.join(map(str, ticks))} "
                         f"(flow: {'/'.join(map(str, expected))}, {len(kinds[k])}×)")
    sm = c["summary"]
    rows.append(("7. Click to photon, timer ticks", "; ".join(parts),
                 "the quiz flow's count", f"{sm['as_prescribed']}/{sm['clicks']} as the flow prescribes",
                 "never more", verdict(sm["later_than_prescribed"] == 0 and sm["clicks"] > 0)))
    head = ("| benchmark | figure | floor | ratio | budget | |\n"
            "|---|---|---|---|---|---|\n")
    return head + "".join("| " + " | ".join(row) + " |\n" for row in rows)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--startup-runs", type=int, default=15)
    ap.add_argument("--idle-seconds", type=float, default=20.0)
    ap.add_argument("--frames", type=int, default=40)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--json", help="also write every figure here")
    args = ap.parse_args()
    build, content = os.path.abspath(args.build), os.path.abspath(args.content)

    workdir = tempfile.mkdtemp(prefix="cq-bench-run-")
    app_dir = os.path.join(workdir, "content")
    shutil.copytree(content, app_dir)
    xvfb = Xvfb(SCREEN_W, SCREEN_H)
    env = xvfb.env()
    env.pop("SDL_VIDEODRIVER", None)
    programs = {
        "creaquiz": ([os.path.join(build, "bench", "creaquiz-probe")], first_frame_program),
        "bare": ([os.path.join(build, "bench", "bare-sdl")], first_frame_bare),
    }
    # A second floor for start-up only: the least drawing of a picture and blended text.
    drawing = dict(programs)
    drawing["bare_textured"] = ([os.path.join(build, "bench", "bare-sdl"), "textured"],
                                first_frame_bare)
    r = {"started": time.strftime("%Y-%m-%d %H:%M:%S"), "load_before": os.getloadavg()}
    try:
        log("1. start-up ...")
        r["startup"] = startup(args, drawing, env, app_dir)
        log("5, 6. idle and memory ...")
        r["idle"] = idle_and_memory(args, programs, env, app_dir, xvfb.display,
                                    count_questions(content))
        log("2. data loading ...")
        r["data"] = google_benchmark(os.path.join(build, "bench", "data-bench"), args.reps)
        r["callgrind"] = callgrind(build, content, workdir)
        log("3. scoring ...")
        r["scoring"] = google_benchmark(os.path.join(build, "bench", "scoring-bench"), args.reps)
        log("4. frames ...")
        r["frames"] = frames(build, content, xvfb.display, args.frames)
        log("   start-up phases ...")
        r["phases"] = startup_phases(build, content, xvfb.display, 5)
        log("7. click to photon ...")
        r["click"] = click_photon(build, content, xvfb.display)
    finally:
        xvfb.close()
        shutil.rmtree(workdir, ignore_errors=True)
    r["load_after"] = os.getloadavg()
    if args.json:
        with open(args.json, "w") as f:
            json.dump(r, f, indent=1)
    print(table(r))
    print("Start-up taken apart (in-process, median of 5; CPU time counts every thread):\n")
    print("| step | wall ms | CPU ms |\n|---|---|---|")
    for x in r["phases"]:
        print(f"| {x['phase']} | {x['wall_ms']:.1f} | {x['cpu_ms']:.1f} |")
    print()
    print(f"Run {r['started']}, {os.cpu_count()} cores, load average "
          f"{r['load_before'][0]:.1f} before and {r['load_after'][0]:.1f} after.")


if __name__ == "__main__":
    main()
