#!/usr/bin/env python3
"""Installs creaquiz the ways a user gets it and starts it the way an applications menu does.

  prefix   `cmake --install` into a fresh folder whose name needs quoting in the desktop entry
  package  `cpack -G DEB` in a fresh folder, the package unpacked with `dpkg -x`, its Depends
           compared with the libraries the binaries link and the running program loads; lintian
           finds no error in it, its copyright file is machine-readable with both licences
  apt      the package installed with `apt-get install ./creaquiz_*.deb` (as root), `creaquiz`
           started by name from PATH in an empty folder, then purged, leaving nothing behind
  container  the package installed with `apt-get install ./creaquiz_*.deb`, its Recommends
           along, into a fresh minimal Debian 12 (as root): debootstrap makes the root once, in
           /var/cache/creaquiz, and each run works on a copy of it under its temporary folder.
           There an author's `creaquiz-tool` makes a starter with `new`, lints it, and makes it
           and the shipped questionnaires into sites, each card page with its picture

prefix and package check the installed tree (with desktop-file-validate and `appstreamcli
validate --no-net`) and the desktop entry, start the program from the entry's Exec in the
entry's Path under its own Xvfb, wait for the first frame, click the exit button and expect the
program to end with 0. prefix also starts `creaquiz` by name from PATH in an empty folder, as
someone would in a shell. With --publish, prefix and apt then make a site with the installed
creaquiz-tool alone (a starter from `new`, and the shipped questionnaires) and play each in
Chromium; container plays the sites made in the fresh root.

Usage: install_test.py {prefix|package|apt|container} --build-dir DIR --tool PATH --source-dir DIR
       [--version V] [--publish]
"""
import argparse
import gzip
import json
import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import Xvfb  # noqa: E402

IMPORT = "/usr/bin/import"
SCREEN_W, SCREEN_H = 1280, 704
ICON_SIZES = (32, 48, 64, 128, 256)
SETS = ("varden", "tessor", "kolm")
SET_FILES = ("creastat.txt", "creabase.txt", "creaques.txt")
# The package is built for this prefix; the unpacked tree holds it under the extraction root.
PACKAGE_PREFIX = "/usr"
METAINFO = "example.creaquiz.creaquiz.metainfo.xml"


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


SKIP_STATUS = 77  # what ctest is told to count as skipped
# How long a wait goes on before it is taken for a hang: a busy machine is slow, not stuck.
HANG = 60


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(args, timeout=120, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=timeout, **kwargs)


# --- the desktop entry, read as a launcher reads it -----------------------------------------

def read_entry(path):
    """The [Desktop Entry] group as a dict of raw values."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            check("=" in line, f"not a key line: {line!r}")
            key, value = line.split("=", 1)
            if group == "[Desktop Entry]":
                check(key.strip() not in keys, f"key {key} given twice")
                keys[key.strip()] = value.strip(" ")
    return keys


def unescape_string(value):
    """The escapes of a value of type string."""
    out, i = [], 0
    table = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value) and value[i + 1] in table:
            out.append(table[value[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


RESERVED = set(" \t\n\"'\\><~|&;$*?#()`")


def exec_arguments(value):
    """The Exec key split into arguments: quoting, its escapes, and %% for a literal %.
    Field codes and unquoted reserved characters are errors here: the entry has neither."""
    text = unescape_string(value)
    args, cur, i, quoted, started = [], [], 0, False, False
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                check(i + 1 < len(text) and text[i + 1] in "\"`$\\",
                      f"bad escape inside quotes in Exec: {value!r}")
                cur.append(text[i + 1])
                i += 2
                continue
            if c == '"':
                quoted = False
            elif c == "%":
                check(text[i + 1:i + 2] == "%", f"field code in Exec: {value!r}")
                cur.append("%")
                i += 1
            else:
                cur.append(c)
        elif c == " ":
            if started:
                args.append("".join(cur))
            cur, started = [], False
        elif c == '"':
            check(not cur, f"quote inside an argument in Exec: {value!r}")
            quoted, started = True, True
        elif c == "%":
            check(text[i + 1:i + 2] == "%", f"field code in Exec: {value!r}")
            cur.append("%")
            started = True
            i += 1
        else:
            check(c not in RESERVED, f"unquoted {c!r} in Exec: {value!r}")
            cur.append(c)
            started = True
        i += 1
    check(not quoted, f"unterminated quote in Exec: {value!r}")
    if started:
        args.append("".join(cur))
    check(args, "Exec is empty")
    return args


def check_entry(entry_path, root, prefix):
    """Validates the entry and returns (argv, working folder), the absolute paths in it
    mapped under root (the folder the tree was installed or unpacked into)."""
    out = run(["desktop-file-validate", entry_path])
    report = (out.stdout + out.stderr).decode(errors="replace").strip()
    check(out.returncode == 0 and not report, f"desktop-file-validate: {report}")

    keys = read_entry(entry_path)
    for key in ("Name", "Name[ru]", "Comment", "Comment[ru]"):
        check(keys.get(key), f"the entry has no {key}")
    check(any("\u0400" <= ch <= "\u04ff" for ch in keys["Name[ru]"] + keys["Comment[ru]"]),
          "the Russian name and comment are not in Russian")
    check(keys.get("Type") == "Application", "Type is not Application")
    check("Game" in keys.get("Categories", "").split(";"), "Categories lacks Game")
    check(keys.get("Terminal", "false") == "false", "the entry asks for a terminal")
    check(keys.get("Icon") == "creaquiz", f"Icon is {keys.get('Icon')!r}")

    argv = exec_arguments(keys.get("Exec", ""))
    check(len(argv) == 1, f"Exec passes arguments to a program that takes none: {argv}")
    workdir = unescape_string(keys.get("Path", ""))
    expected_exec = os.path.join(prefix, "bin", "creaquiz")
    expected_path = os.path.join(prefix, "share", "creaquiz")
    check(argv[0] == expected_exec, f"Exec runs {argv[0]!r}, not {expected_exec!r}")
    check(workdir == expected_path, f"Path is {workdir!r}, not {expected_path!r}")

    def under_root(p):
        return p if root is None else os.path.join(root, os.path.relpath(p, "/"))

    return [under_root(argv[0])], under_root(workdir), keys.get("StartupWMClass")


# --- the installed tree -----------------------------------------------------------------------

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def content_files(folder):
    found = {}
    for dirpath, _, files in os.walk(folder):
        for name in files:
            full = os.path.join(dirpath, name)
            found[os.path.relpath(full, folder)] = full
    return found


def check_tree(tree, source_dir):
    """tree: the installed prefix as it lies on disk."""
    for tool in ("creaquiz", "creaquiz-tool"):
        path = os.path.join(tree, "bin", tool)
        check(os.path.isfile(path) and os.access(path, os.X_OK), f"bin/{tool} missing")
        with open(path, "rb") as f:
            check(f.read(4) == b"\x7fELF", f"bin/{tool} is not a program")

    data = os.path.join(tree, "share", "creaquiz")
    check(os.path.isfile(os.path.join(data, "config", "config.txt")), "config/config.txt missing")
    for name in SETS:
        for file in SET_FILES:
            check(os.path.isfile(os.path.join(data, "database", name, file)),
                  f"database/{name}/{file} missing")
    # The content folder as the program reads it, byte for byte (its README goes to the docs).
    source = {k: v for k, v in content_files(os.path.join(source_dir, "content")).items()
              if k != "README.md"}
    installed = {k: v for k, v in content_files(data).items() if not k.startswith("web/")}
    check(set(source) == set(installed),
          f"content differs: missing {sorted(set(source) - set(installed))[:5]}, "
          f"extra {sorted(set(installed) - set(source))[:5]}")
    for rel, path in source.items():
        with open(path, "rb") as a, open(installed[rel], "rb") as b:
            check(a.read() == b.read(), f"{rel} differs from content/{rel}")

    # The page built for the browser, when this tree was built with it, byte for byte.
    page = os.path.join(source_dir, "build-web", "page")
    if os.path.isfile(os.path.join(page, "creaquiz.wasm")):
        built, there = content_files(page), content_files(os.path.join(data, "web"))
        check(set(built) == set(there), f"share/creaquiz/web holds {sorted(there)}, not {sorted(built)}")
        for rel, path in built.items():
            with open(path, "rb") as a, open(there[rel], "rb") as b:
                check(a.read() == b.read(), f"web/{rel} differs from build-web/page/{rel}")

    for size in ICON_SIZES:
        icon = os.path.join(tree, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            "creaquiz.png")
        check(os.path.isfile(icon), f"icon {size}x{size} missing")
        check(png_size(icon) == (size, size), f"icon {size}x{size} is {png_size(icon)}")
    entry = os.path.join(tree, "share", "applications", "creaquiz.desktop")
    check(os.path.isfile(entry), "share/applications/creaquiz.desktop missing")

    for page in ("man6/creaquiz.6.gz", "man1/creaquiz-tool.1.gz"):
        path = os.path.join(tree, "share", "man", page)
        check(os.path.isfile(path), f"share/man/{page} missing")
        with open(path, "rb") as f:
            text = gzip.decompress(f.read()).decode()
        check(text.startswith(".TH ") and ".SH NAME" in text, f"share/man/{page} is no manual page")
    metainfo = os.path.join(tree, "share", "metainfo", METAINFO)
    check(os.path.isfile(metainfo), f"share/metainfo/{METAINFO} missing")
    out = run(["appstreamcli", "validate", "--no-net", metainfo])
    report = (out.stdout + out.stderr).decode(errors="replace").strip()
    check(out.returncode == 0, f"appstreamcli validate: {report}")
    with open(metainfo, encoding="utf-8") as f:
        xml = f.read()
    check("<launchable type=\"desktop-id\">creaquiz.desktop</launchable>" in xml,
          "the metadata does not launch the desktop entry")
    check(xml.count("<screenshot") >= 2 and 'xml:lang="ru"' in xml,
          "the metadata lacks screenshots or its Russian texts")
    check(os.path.isfile(os.path.join(tree, "share", "doc", "creaquiz", "copyright")),
          "share/doc/creaquiz/copyright missing")
    return entry


# --- the configuration, as far as the exit button and the canvas go --------------------------

def exit_button(tool, data_dir):
    """The canvas size and the exit button's corner, as the program reads them in data_dir."""
    out = run([tool, "--root", data_dir, "dump"], timeout=60)
    check(out.returncode == 0,
          f"creaquiz-tool dump failed: {out.stderr.decode(errors='replace').strip()}")
    data = json.loads(out.stdout)
    settings, exit_style = data["settings"], data["styles"]["txtb_exit"]
    x, y = exit_style["x"], exit_style["y"]
    # -1 leaves the place to the program, which puts the button at its default corner.
    exit_xy = (500 if x == -1 else x, 330 if y == -1 else y)
    return (settings["window_width"], settings["window_height"]), exit_xy


# --- X server, program, screen ----------------------------------------------------------------

class Display:
    def __init__(self):
        # A black root, so that only the program's own pixels are not black.
        self.server = Xvfb(SCREEN_W, SCREEN_H, black=True)
        self.env = self.server.env(SDL_VIDEODRIVER=None)

    def close(self):
        self.server.close()

    def run(self, *args):
        return run(list(args), timeout=30, env=self.env)

    def window_of(self, pid):
        """The viewable top-level window of the process: id, WM_CLASS, geometry."""
        out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "")
        for wid in out.stdout.decode().split():
            info = self.run("xwininfo", "-id", wid).stdout.decode(errors="replace")
            if "(the root window)" in info:
                continue  # xdotool lists the root among a process's windows
            geo = {}
            for line in info.splitlines():
                if ":" in line:
                    k, v = line.strip().split(":", 1)
                    geo[k] = v.strip()
            if geo.get("Map State") == "IsViewable" and int(geo.get("Width", "0")) > 1:
                wm_class = self.run("xprop", "-id", wid, "WM_CLASS").stdout.decode()
                return {"id": wid, "class": wm_class,
                        "x": int(geo["Absolute upper-left X"]),
                        "y": int(geo["Absolute upper-left Y"]),
                        "w": int(geo["Width"]), "h": int(geo["Height"])}
        return None

    def rows(self, x, y, w, h):
        """Pixels of a screen rectangle as (r, g, b) tuples."""
        out = self.run(IMPORT, "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                       "rgb:-").stdout
        check(len(out) == w * h * 3, "screenshot failed")
        return [out[i:i + 3] for i in range(0, len(out), 3)]

    def save(self, path):
        self.run(IMPORT, "-window", "root", path)


def first_frame(display, program, log):
    """Waits for the program's window and a drawn caption; returns the window."""
    deadline = time.time() + HANG
    window, seen = None, "no window"
    while time.time() < deadline:
        if program.poll() is not None:
            _, err = program.communicate()
            raise Failure(f"the program ended during start-up with {program.returncode}: "
                          f"{err.decode(errors='replace')}")
        window = display.window_of(program.pid)
        # The program's start-up message boxes are titled "Error" (xdotool does not see them).
        tree = display.run("xwininfo", "-root", "-tree").stdout.decode(errors="replace")
        check('"Error":' not in tree, "the program shows an error message box")
        if window:
            # The caption bar along the top of the window: drawn, it is neither black nor plain.
            band = display.rows(window["x"], window["y"], window["w"],
                                max(1, window["h"] * 30 // 352))
            lit = sum(1 for p in band if max(p) > 24) / len(band)
            colours = len(set(band))
            if lit > 0.5 and colours > 100:
                log(f"first frame: window {window['w']}x{window['h']}, caption band "
                    f"{lit:.0%} lit, {colours} colours")
                return window
            seen = f"caption band {lit:.0%} lit, {colours} colours"
        time.sleep(0.2)
    raise Failure(f"no first frame within {HANG} s ({seen})")


def mapped_libraries(pid):
    libs = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            parts = line.split(None, 5)
            if len(parts) == 6 and ".so" in parts[5]:
                libs.add(parts[5].strip())
    return libs


def launch_and_close(argv, workdir, wm_class, button, log, shot=None, on_running=None,
                     path=None):
    """button: exit_button's answer for the data the program reads; path: a folder put first on
    PATH, for a program started by its name."""
    display = Display()
    try:
        env = dict(display.env)
        if path:
            env["PATH"] = path + os.pathsep + env.get("PATH", "")
        # A launcher starts the program in Path with the user's environment: nothing else.
        # Its own process group, so that whatever it forks (a message box) ends with it.
        program = subprocess.Popen(argv, cwd=workdir, env=env, start_new_session=True,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = first_frame(display, program, log)
            if shot:
                display.save(shot)
            if wm_class:
                check(f'"{wm_class}"' in window["class"],
                      f"StartupWMClass {wm_class} does not match the window's {window['class']}")
            if on_running:
                on_running(program.pid)

            (cw, ch), (ex, ey) = button
            sx = window["x"] + (ex + 4) * window["w"] // cw
            sy = window["y"] + (ey + 3) * window["h"] // ch
            display.run("xdotool", "mousemove", str(sx), str(sy))
            time.sleep(0.1)
            display.run("xdotool", "click", "1")
            try:
                _, err = program.communicate(timeout=HANG)
            except subprocess.TimeoutExpired:
                raise Failure("the program did not end after a click on its exit button")
            check(program.returncode == 0,
                  f"the program ended with {program.returncode}: {err.decode(errors='replace')}")
            log("exit button: the program ended with 0")
        finally:
            try:
                os.killpg(program.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            program.communicate(timeout=10)
    finally:
        display.close()


# --- the package's dependencies ---------------------------------------------------------------

def owners(library_paths):
    """The installed Debian packages that hold the library files, asked in one go (each query
    reads the whole package database)."""
    spellings = {}
    for path in library_paths:
        real = os.path.realpath(path)
        # Merged /usr: the package database may name either spelling.
        for p in (path, real):
            spellings.setdefault(p, path)
            if p.startswith("/usr/lib/"):
                spellings.setdefault(p[len("/usr"):], path)
            elif p.startswith("/lib/"):
                spellings.setdefault("/usr" + p, path)
    out = run(["dpkg", "-S"] + sorted(spellings)).stdout.decode()
    found = {}
    for line in out.splitlines():
        package, _, held = line.partition(": ")
        if held in spellings:
            found[spellings[held]] = package.split(":", 1)[0].strip()
    missing = sorted(set(library_paths) - set(found))
    check(not missing, f"no installed package holds {missing}")
    return found


def needed_libraries(binary):
    out = run(["readelf", "-d", binary])
    check(out.returncode == 0, f"readelf failed on {binary}")
    return [line.split("[", 1)[1].split("]", 1)[0]
            for line in out.stdout.decode().splitlines() if "(NEEDED)" in line]


def library_paths():
    """Where the dynamic loader finds each library of this machine's architecture."""
    paths = {}
    for line in run(["/sbin/ldconfig", "-p"]).stdout.decode().splitlines():
        soname, _, rest = line.strip().partition(" ")
        if "x86-64" in rest and "=>" in rest:
            paths.setdefault(soname, rest.rsplit("=>", 1)[1].strip())
    return paths


def depends_packages(deb):
    out = run(["dpkg-deb", "-f", deb, "Depends"])
    check(out.returncode == 0, "dpkg-deb could not read the package")
    field = out.stdout.decode().strip()
    check(field, "the package has no Depends")
    # The first alternative of each clause, without its version.
    return field, {clause.split("|")[0].split("(")[0].strip() for clause in field.split(",")}


# --- the two ways ---------------------------------------------------------------------------

def install_prefix(args, work, log):
    # Space, quote, ampersand, percent and dollar: the entry's Exec must quote and escape them.
    prefix = os.path.join(work, "Games & 100% $HOME's")
    out = run(["cmake", "--install", args.build_dir, "--prefix", prefix])
    check(out.returncode == 0, f"cmake --install failed: {out.stderr.decode(errors='replace')}")
    log(f"installed into {prefix}")
    entry = check_tree(prefix, args.source_dir)
    argv, workdir, wm_class = check_entry(entry, None, prefix)
    log(f"desktop entry valid: Exec {argv}, Path {workdir}")
    button = exit_button(args.tool, workdir)
    launch_and_close(argv, workdir, wm_class, button, log, args.screenshot)
    # From a shell: by name, in a folder with nothing of the program's in it.
    empty = os.path.join(work, "empty")
    os.mkdir(empty)
    launch_and_close(["creaquiz"], empty, wm_class, button, log,
                     path=os.path.join(prefix, "bin"))
    log("started as `creaquiz` from PATH in an empty folder")
    check_publish(args, prefix, work, log)


def install_package(args, work, log):
    deb = build_package(args, work, log)
    fields = {k: run(["dpkg-deb", "-f", deb, k]).stdout.decode().strip()
              for k in ("Package", "Architecture")}
    check(fields["Package"] == "creaquiz", f"package name {fields['Package']!r}")
    arch = run(["dpkg", "--print-architecture"]).stdout.decode().strip()
    check(fields["Architecture"] == arch, f"architecture {fields['Architecture']!r}, not {arch}")

    root = os.path.join(work, "unpacked")
    os.mkdir(root)
    out = run(["dpkg", "-x", deb, root])
    check(out.returncode == 0, f"dpkg -x failed: {out.stderr.decode(errors='replace')}")
    tree = os.path.join(root, os.path.relpath(PACKAGE_PREFIX, "/"))
    entry = check_tree(tree, args.source_dir)
    argv, workdir, wm_class = check_entry(entry, root, PACKAGE_PREFIX)
    log(f"desktop entry valid, started as {argv} in {workdir}")

    # Depends: every package whose library the binaries link...
    field, depends = depends_packages(deb)
    log(f"Depends: {field}")
    known = library_paths()
    sonames = set()
    linked_by = {}
    for tool in ("creaquiz", "creaquiz-tool"):
        linked_by[tool] = set(needed_libraries(os.path.join(tree, "bin", tool)))
        sonames.update(linked_by[tool])
    check(sonames, "the binaries link no libraries")
    unknown = sorted(sonames - set(known))
    check(not unknown, f"linked libraries the loader does not know: {unknown}")
    linked = set(owners([known[s] for s in sonames]).values())
    # What only creaquiz-tool links (the compressors of its sites) the running program need not
    # load.
    tool_only = set(owners([known[s] for s in linked_by["creaquiz-tool"] - linked_by["creaquiz"]])
                    .values())
    missing = sorted(set(linked) - depends)
    check(not missing, f"linked but not in Depends: {missing}")

    def check_runtime(pid):
        # ...the package of the GL library SDL opens at run time, and nothing the running
        # program does not load.
        loaded = {os.path.realpath(lib) for lib in mapped_libraries(pid)}
        gl = sorted(lib for lib in loaded if os.path.basename(lib).startswith("libGL.so.1"))
        check(gl, "the running program has no libGL.so.1 loaded")
        gl_package = owners(gl[:1])[gl[0]]
        check(gl_package in depends, f"{gl_package} (holds {gl[0]}) is not in Depends")
        for package in sorted(depends - tool_only):
            files = run(["dpkg", "-L", package]).stdout.decode().split()
            check(any(os.path.realpath(f) in loaded for f in files),
                  f"{package} is in Depends but the program loads nothing of it")
        extra = sorted(depends - linked - {gl_package})
        check(not extra, f"in Depends though neither linked nor opened for GL: {extra}")
        log(f"Depends: the {len(linked)} packages linked, and {gl_package}; all loaded")

    launch_and_close(argv, workdir, wm_class, exit_button(args.tool, workdir), log,
                     args.screenshot, check_runtime)

    check_debian_files(deb, tree, args, log)


def build_package(args, work, log):
    out_dir = os.path.join(work, "package")
    out = run(["cpack", "-G", "DEB", "--config",
               os.path.join(args.build_dir, "CPackConfig.cmake"), "-B", out_dir])
    check(out.returncode == 0, f"cpack failed: {(out.stdout + out.stderr).decode(errors='replace')}")
    debs = [f for f in os.listdir(out_dir) if f.endswith(".deb")]
    check(len(debs) == 1, f"expected one package, found {debs}")
    log(f"built {debs[0]}")
    return os.path.join(out_dir, debs[0])


def check_debian_files(deb, tree, args, log):
    """What Debian's tools and users expect of the package beyond the program."""
    maintainer = run(["dpkg-deb", "-f", deb, "Maintainer"]).stdout.decode().strip()
    check("<" in maintainer and "@" in maintainer and "localhost" not in maintainer,
          f"Maintainer is {maintainer!r}")
    version = run(["dpkg-deb", "-f", deb, "Version"]).stdout.decode().strip()
    if args.version:
        check(version.startswith(args.version + "-"), f"package version {version}")

    doc = os.path.join(tree, "share", "doc", "creaquiz")
    with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
        paragraphs = [p for p in f.read().split("\n\n") if p.strip()]
    fields = [dict(line.split(": ", 1) for line in p.splitlines()
                   if ": " in line and not line.startswith(" ")) for p in paragraphs]
    check(fields[0].get("Format", "").startswith(
        "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"),
        "the copyright file is not in the machine-readable format")
    licences = {f["License"] for f in fields[1:] if "Files" in f}
    texts = {f["License"] for f in fields[1:] if "Files" not in f and "License" in f}
    check({"Expat", "ParaType-Free-Font-License"} <= licences,
          f"copyright names the licences {sorted(licences)}")
    check(licences <= texts, f"copyright lacks the text of {sorted(licences - texts)}")

    with open(os.path.join(doc, "changelog.Debian.gz"), "rb") as f:
        changelog = gzip.decompress(f.read()).decode()
    check(changelog.startswith(f"creaquiz ({version}) "),
          f"changelog.Debian.gz does not begin with this version {version}")

    out = run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb], timeout=300)
    report = (out.stdout + out.stderr).decode(errors="replace").strip()
    errors = [line for line in report.splitlines() if line.startswith("E:")]
    check(out.returncode == 0 and not errors, f"lintian: {report}")
    for line in report.splitlines():
        log(f"lintian: {line}")
    log(f"lintian: no errors ({len(report.splitlines())} other lines)")


def package_files(deb):
    """The files and folders the package puts on the system, as absolute paths."""
    out = run(["dpkg-deb", "--fsys-tarfile", deb])
    check(out.returncode == 0, "dpkg-deb could not read the package")
    import io
    import tarfile
    with tarfile.open(fileobj=io.BytesIO(out.stdout)) as tar:
        return [(os.path.normpath("/" + m.name), m.isdir()) for m in tar.getmembers()]


def installed(package):
    out = run(["dpkg-query", "-W", "-f", "${Status}", package])
    return out.returncode == 0 and "installed" in out.stdout.decode().split()[-1:]


def check_publish(args, tree, work, log):
    """The installed creaquiz-tool alone makes a starter questionnaire and its site, and the
    shipped questionnaires' site, and each plays in Chromium (tests/web/page_test.js)."""
    if not args.publish:
        return
    page = os.path.join(args.source_dir, "build-web", "page")
    check(os.path.isfile(os.path.join(page, "creaquiz.wasm")),
          "no page built for the browser (scripts/web-build.sh) to install and publish with")
    tool = os.path.join(tree, "bin", "creaquiz-tool")
    quiz = os.path.join(work, "q")
    out = run([tool, "new", quiz])
    check(out.returncode == 0, f"creaquiz-tool new: {out.stderr.decode(errors='replace')}")
    lint = run([tool, "--root", quiz, "lint", "--werror"])
    check(lint.returncode == 0, f"the starter does not lint clean: {lint.stdout.decode()}")
    node = shutil.which("node")
    page_test = os.path.join(args.source_dir, "tests", "web", "page_test.js")
    check(node and os.path.isdir(os.path.join(args.source_dir, "tests", "web", "node_modules")),
          "node and tests/web/node_modules (npm ci) are needed to play the site")
    for content, cases in ((quiz, ["play", "cards", "offline"]),
                           (os.path.join(tree, "share", "creaquiz"), ["play", "variant"])):
        site = os.path.join(work, "site-" + os.path.basename(content))
        started = time.time()
        out = run([tool, "--root", content, "site", site], timeout=300)
        check(out.returncode == 0, f"creaquiz-tool site of {content}: {out.stderr.decode(errors='replace')}")
        log(f"site of {content} made in {time.time() - started:.1f} s: {out.stdout.decode().strip()}")
        played = run([node, page_test, "--site", site, "--tool", tool, "--content", content,
                      "--installed", "yes", *cases], timeout=900)
        check(played.returncode == 0,
              f"the site of {content} in Chromium: {(played.stdout + played.stderr).decode(errors='replace')[-3000:]}")
        log(f"the site of {content} plays in Chromium: {' '.join(cases)}")


def install_apt(args, work, log):
    if os.geteuid() != 0:
        raise Skipped("installing with apt needs root")
    check(not installed("creaquiz"),
          "creaquiz is installed on this system already; the test would remove it")
    deb = build_package(args, work, log)
    apt_env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    apt = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300"]
    try:
        out = run(apt + ["install", "--no-install-recommends", deb], timeout=600, env=apt_env)
        check(out.returncode == 0,
              f"apt-get install failed: {(out.stdout + out.stderr).decode(errors='replace')}")
        check(installed("creaquiz"), "apt-get install left creaquiz uninstalled")
        log("installed with apt-get")
        check_tree("/usr", args.source_dir)
        found = shutil.which("creaquiz")
        check(found == "/usr/bin/creaquiz", f"creaquiz on PATH is {found}")
        version = run(["creaquiz", "--version"]).stdout.decode()
        if args.version:
            check(version == f"creaquiz {args.version}\n", f"--version says {version!r}")
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        launch_and_close(["creaquiz"], empty, "creaquiz",
                         exit_button(args.tool, "/usr/share/creaquiz"), log, args.screenshot)
        log("started as `creaquiz` in an empty folder: the intro, then the exit button")
        check_publish(args, "/usr", work, log)
    finally:
        out = run(apt + ["purge", "creaquiz"], timeout=600, env=apt_env)
        purge_report = (out.stdout + out.stderr).decode(errors="replace")
    check(out.returncode == 0, f"apt-get purge failed: {purge_report}")
    check(not installed("creaquiz"), "creaquiz is still installed after the purge")
    status = run(["dpkg-query", "-W", "creaquiz"])
    check(status.returncode != 0, f"dpkg still knows creaquiz: {status.stdout.decode()}")
    left = []
    for path, is_dir in package_files(deb):
        if is_dir:
            # Folders the package shares with others (/usr/bin, /usr/share/man/man6) stay.
            if os.path.isdir(path) and "creaquiz" in path:
                left.append(path)
        elif os.path.lexists(path):
            left.append(path)
    check(not left, f"left behind after the purge: {left[:10]}")
    log("purged: no file or folder of it is left")


# --- a fresh Debian 12 with only the package and what it pulls in ----------------------------

SUITE = "bookworm"
# The pristine root, kept between runs; each run works on a copy of it.
ROOT_CACHE = os.path.join("/var/cache/creaquiz", f"{SUITE}-minbase")
DEFAULT_MIRROR = "http://deb.debian.org/debian"
# Where a slow mirror is slow, not stuck.
DEBOOTSTRAP_TIMEOUT = 1500
APT_TIMEOUT = 1200
# A mirror that drops a connection now and then is tried again.
APT_OPTIONS = "-q -o Acquire::Retries=5 -o Acquire::http::Timeout=120"
CHROOT_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
AUTHOR_HOME = "/home/author"


def host_mirror():
    """The Debian archive this machine's apt reads the suite from: the deb822 .sources files
    first, then the one-line sources.list; deb.debian.org when neither names it."""
    sources_dir = "/etc/apt/sources.list.d"
    names = sorted(os.listdir(sources_dir)) if os.path.isdir(sources_dir) else []
    for name in (n for n in names if n.endswith(".sources")):
        with open(os.path.join(sources_dir, name), encoding="utf-8") as f:
            paragraphs = f.read().split("\n\n")
        for paragraph in paragraphs:
            fields = {}
            for line in paragraph.splitlines():
                if line.startswith("#") or ":" not in line or line[:1].isspace():
                    continue
                key, value = line.split(":", 1)
                fields[key.strip().lower()] = value.split()
            if ("deb" in fields.get("types", []) and SUITE in fields.get("suites", [])
                    and fields.get("enabled", ["yes"]) != ["no"] and fields.get("uris")):
                return fields["uris"][0].rstrip("/")
    for path in ["/etc/apt/sources.list"] + [os.path.join(sources_dir, n) for n in names
                                              if n.endswith(".list")]:
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                words = line.split("#", 1)[0].split()
                if words[:1] != ["deb"]:
                    continue
                words = words[1:]
                if words and words[0].startswith("["):  # options: [arch=amd64 signed-by=...]
                    while words and not words[0].endswith("]"):
                        words = words[1:]
                    words = words[1:]
                if len(words) >= 2 and words[1] == SUITE:
                    return words[0].rstrip("/")
    return DEFAULT_MIRROR


def mounts_under(folder):
    """The mount points at or below folder, deepest first, as /proc/mounts lists them."""
    folder = os.path.realpath(folder)
    found = []
    with open("/proc/mounts", encoding="utf-8") as f:
        for line in f:
            # Spaces and the like in a mount point are written as octal escapes (\040).
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)),
                           line.split()[1])
            if point == folder or point.startswith(folder + "/"):
                found.append(point)
    return sorted(found, key=len, reverse=True)


def unmount_all(folder, log):
    """Unmounts everything at or below folder; lazily what will not go at once."""
    for point in mounts_under(folder):
        if run(["umount", point], timeout=HANG).returncode != 0:
            out = run(["umount", "--lazy", point], timeout=HANG)
            log(f"unmounted {point} lazily" if out.returncode == 0 else
                f"could not unmount {point}: {out.stderr.decode(errors='replace').strip()}")
    left = mounts_under(folder)
    check(not left, f"still mounted: {left}")


def remove_tree(folder):
    """rm -rf, refused while anything is mounted inside (a bound /dev would go with it)."""
    left = mounts_under(folder)
    check(not left, f"not removing {folder}: {left} still mounted in it")
    shutil.rmtree(folder, ignore_errors=True)


def root_is_whole(root):
    """A finished debootstrap: its own folder gone, apt and dpkg's database there, Debian 12."""
    try:
        # Not etc/os-release: a link, which the host's file would answer were it absolute.
        with open(os.path.join(root, "usr", "lib", "os-release"), encoding="utf-8") as f:
            release = f.read()
    except OSError:
        return False
    return ('VERSION_ID="12"' in release
            and not os.path.exists(os.path.join(root, "debootstrap"))
            and os.path.isfile(os.path.join(root, "var", "lib", "dpkg", "status"))
            and all(os.access(os.path.join(root, "usr", "bin", tool), os.X_OK)
                    for tool in ("apt-get", "dpkg", "sh")))


def pristine_root(log):
    """The cached minimal Debian 12, made with debootstrap when it is missing or broken.
    debootstrap writes into a folder of its own beside the cache, which is renamed into
    place once finished: an interrupted run leaves no half-made root behind its name."""
    parent = os.path.dirname(ROOT_CACHE)
    os.makedirs(parent, exist_ok=True)
    # What a run killed in the middle left behind, long enough ago that no run still works in it.
    for name in os.listdir(parent):
        left = os.path.join(parent, name)
        if (name.startswith((f"{SUITE}-making.", f"{SUITE}-broken."))
                and time.time() - os.path.getmtime(left) > 2 * DEBOOTSTRAP_TIMEOUT):
            log(f"removing {left}, left by an earlier run")
            unmount_all(left, log)
            remove_tree(left)
    if root_is_whole(ROOT_CACHE):
        log(f"minimal {SUITE} root cached in {ROOT_CACHE}")
        return ROOT_CACHE
    if os.path.lexists(ROOT_CACHE):
        log(f"{ROOT_CACHE} is not a whole root: making it again")
        broken = tempfile.mkdtemp(prefix=f"{SUITE}-broken.", dir=parent)
        os.rename(ROOT_CACHE, os.path.join(broken, "root"))
        remove_tree(broken)
    mirror = host_mirror()
    making = tempfile.mkdtemp(prefix=f"{SUITE}-making.", dir=parent)
    target = os.path.join(making, "root")
    started = time.time()
    try:
        out = run(["debootstrap", "--variant=minbase", SUITE, target, mirror],
                  timeout=DEBOOTSTRAP_TIMEOUT)
        log_tail = (out.stdout + out.stderr).decode(errors="replace")[-3000:]
        check(out.returncode == 0, f"debootstrap from {mirror} failed: {log_tail}")
        check(root_is_whole(target), f"debootstrap ended well but left no whole root: {log_tail}")
        try:
            os.rename(target, ROOT_CACHE)
        except OSError:
            # Another run finished first; its root is as good.
            check(root_is_whole(ROOT_CACHE), f"cannot move the new root to {ROOT_CACHE}")
    finally:
        unmount_all(making, log)  # debootstrap mounts /proc and /sys, and unmounts them itself
        remove_tree(making)
    log(f"debootstrap --variant=minbase {SUITE} from {mirror} in {time.time() - started:.1f} s")
    return ROOT_CACHE


def make_dev(root):
    """A /dev of its own: a tmpfs with the few nodes apt, dpkg and maintainer scripts open,
    and a private devpts. Nothing of the host's /dev is bound into the tree."""
    dev = os.path.join(root, "dev")
    os.makedirs(dev, exist_ok=True)
    out = run(["mount", "-t", "tmpfs", "-o", "mode=755,nosuid", "cq-dev", dev])
    check(out.returncode == 0, f"mount tmpfs on {dev}: {out.stderr.decode(errors='replace')}")
    for name, major, minor in (("null", 1, 3), ("zero", 1, 5), ("full", 1, 7),
                               ("random", 1, 8), ("urandom", 1, 9), ("tty", 5, 0)):
        path = os.path.join(dev, name)
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(major, minor))
        os.chmod(path, 0o666)
    for name, to in (("fd", "/proc/self/fd"), ("stdin", "/proc/self/fd/0"),
                     ("stdout", "/proc/self/fd/1"), ("stderr", "/proc/self/fd/2"),
                     ("ptmx", "pts/ptmx")):
        os.symlink(to, os.path.join(dev, name))
    os.mkdir(os.path.join(dev, "shm"), 0o1777)
    os.chmod(os.path.join(dev, "shm"), 0o1777)
    pts = os.path.join(dev, "pts")
    os.mkdir(pts)
    out = run(["mount", "-t", "devpts", "-o", "newinstance,ptmxmode=0666,mode=620", "cq-pts", pts])
    check(out.returncode == 0, f"mount devpts on {pts}: {out.stderr.decode(errors='replace')}")


def prepare_chroot(root):
    """What apt and maintainer scripts need inside: /proc, /dev, the host's name servers and
    apt sources (with the keys they name), and a policy-rc.d that lets no service start."""
    out = run(["mount", "-t", "proc", "proc", os.path.join(root, "proc")])
    check(out.returncode == 0, f"mount proc: {out.stderr.decode(errors='replace')}")
    make_dev(root)
    etc = os.path.join(root, "etc")
    resolv = os.path.join(etc, "resolv.conf")
    if os.path.lexists(resolv):
        os.remove(resolv)
    shutil.copyfile("/etc/resolv.conf", resolv)

    # The host's sources in place of the single line debootstrap wrote.
    apt_dir = os.path.join(etc, "apt")
    listed = os.path.join(apt_dir, "sources.list")
    if os.path.lexists(listed):
        os.remove(listed)
    if os.path.isfile("/etc/apt/sources.list"):
        shutil.copyfile("/etc/apt/sources.list", listed)
    keys = set()
    for name in sorted(os.listdir("/etc/apt/sources.list.d")):
        if not name.endswith((".list", ".sources")):
            continue
        path = os.path.join("/etc/apt/sources.list.d", name)
        shutil.copyfile(path, os.path.join(apt_dir, "sources.list.d", name))
        with open(path, encoding="utf-8") as f:
            for word in f.read().replace("=", " ").replace("]", " ").split():
                if word.startswith("/") and word.endswith((".gpg", ".asc")):
                    keys.add(word)
    for key in sorted(keys):
        inside = os.path.join(root, os.path.relpath(key, "/"))
        if os.path.isfile(key) and not os.path.exists(inside):
            os.makedirs(os.path.dirname(inside), exist_ok=True)
            shutil.copyfile(key, inside)

    policy = os.path.join(root, "usr", "sbin", "policy-rc.d")
    with open(policy, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\n# No service starts in this tree.\nexit 101\n")
    os.chmod(policy, 0o755)


def in_chroot(root, command, timeout=300, user=None):
    """Runs a shell command line inside root with a clean environment, as root or as the
    given (uid, gid)."""
    home = "/root" if user is None else AUTHOR_HOME
    env = {"PATH": CHROOT_PATH, "HOME": home, "LANG": "C.UTF-8",
           "DEBIAN_FRONTEND": "noninteractive"}
    for name in ("http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"):
        if name in os.environ:
            env[name] = os.environ[name]
    spec = [] if user is None else [f"--userspec={user[0]}:{user[1]}", "--groups="]
    return run(["chroot", *spec, root, "/bin/sh", "-c", command], timeout=timeout, env=env)


def chroot_step(root, what, command, log, timeout=300, user=None):
    """in_chroot that must succeed; logs how long it took and returns its standard output."""
    started = time.time()
    out = in_chroot(root, command, timeout, user)
    check(out.returncode == 0,
          f"{what} ended with {out.returncode}: "
          f"{(out.stdout + out.stderr).decode(errors='replace')[-3000:]}")
    log(f"{what}: {time.time() - started:.1f} s")
    return out.stdout.decode(errors="replace")


def check_site(site, name):
    """The files a published site cannot do without, and a JPEG card picture beside every
    card page."""
    for file in ("index.html", "creaquiz.wasm", "sw.js"):
        check(os.path.isfile(os.path.join(site, file)), f"the {name} site has no {file}")
    cards = []
    r = os.path.join(site, "r")
    for set_name in sorted(os.listdir(r)) if os.path.isdir(r) else []:
        folder = os.path.join(r, set_name)
        cards += [os.path.join(folder, f) for f in sorted(os.listdir(folder))
                  if f.endswith(".html")]
    check(cards, f"the {name} site has no card pages under r/")
    for card in cards:
        picture = card[:-len(".html")] + ".jpg"
        check(os.path.isfile(picture), f"the {name} site has no card picture {picture}")
        with open(picture, "rb") as f:
            check(f.read(3) == b"\xff\xd8\xff", f"{picture} is not a JPEG")
    return len(cards)


def install_container(args, work, log):
    if os.geteuid() != 0:
        raise Skipped("making a Debian root with debootstrap and entering it needs root")
    if not shutil.which("debootstrap"):
        raise Skipped("debootstrap is not installed (scripts/install-deps.sh all)")
    deb = build_package(args, work, log)
    page = os.path.join(PACKAGE_PREFIX, "share", "creaquiz", "web", "creaquiz.wasm")
    check((page, False) in package_files(deb),
          f"the package has no {page}: no page built for the browser (scripts/web-build.sh) "
          "to publish with")
    pristine = pristine_root(log)
    root = os.path.join(work, "root")
    started = time.time()
    out = run(["cp", "-a", pristine, root], timeout=600)
    check(out.returncode == 0, f"cp -a {pristine}: {out.stderr.decode(errors='replace')}")
    log(f"copied the pristine root in {time.time() - started:.1f} s")
    try:
        prepare_chroot(root)
        # Two packages a fresh system lacks are known to come along: the rest is apt's to find.
        before = set(in_chroot(root, "dpkg-query -W -f '${Package}\\n'").stdout.decode().split())
        check("apt" in before, f"dpkg knows no apt in the fresh root: {sorted(before)[:10]}")
        check(not before & {"creaquiz", "imagemagick", "fonts-paratype"},
              "the fresh root has creaquiz, imagemagick or fonts-paratype already")
        log(f"the fresh root holds {len(before)} packages")
        chroot_step(root, "apt-get update", f"apt-get {APT_OPTIONS} update", log, APT_TIMEOUT)

        # Installed the way a user does: the file by its path, its Recommends along.
        name = os.path.basename(deb)
        shutil.copyfile(deb, os.path.join(root, "tmp", name))
        os.chmod(os.path.join(root, "tmp", name), 0o644)
        chroot_step(root, f"apt-get install ./{name}",
                    f"cd /tmp && apt-get {APT_OPTIONS} -y -o APT::Install-Recommends=true "
                    f"install ./{name}",
                    log, APT_TIMEOUT)
        status = in_chroot(root, "dpkg-query -W -f '${Package} ${Status}\\n' "
                                 "creaquiz imagemagick fonts-paratype").stdout.decode()
        states = dict(line.split(" ", 1) for line in status.splitlines() if " " in line)
        for package in ("creaquiz", "imagemagick", "fonts-paratype"):
            check(states.get(package) == "install ok installed",
                  f"{package} in the fresh root: {states.get(package)!r}")
        log("dpkg in the fresh root: creaquiz, imagemagick and fonts-paratype installed")
        version = chroot_step(root, "creaquiz --version", "creaquiz --version", log, HANG)
        if args.version:
            check(version == f"creaquiz {args.version}\n", f"--version says {version!r}")

        # An author of the fresh system, in a home of their own.
        chroot_step(root, "useradd author", f"useradd --create-home --home-dir {AUTHOR_HOME} "
                                             "--shell /bin/sh author", log, HANG)
        ids = in_chroot(root, "id -u author && id -g author").stdout.decode().split()
        check(len(ids) == 2, f"no ids of the author: {ids}")
        author = (ids[0], ids[1])
        quiz = f"{AUTHOR_HOME}/q"
        chroot_step(root, "creaquiz-tool new", f"creaquiz-tool new {quiz}", log, user=author)
        chroot_step(root, "creaquiz-tool lint --werror",
                    f"creaquiz-tool --root {quiz} lint --werror", log, user=author)
        sites = ((quiz, f"{AUTHOR_HOME}/site-q", ["play", "cards", "offline"]),
                 ("/usr/share/creaquiz", f"{AUTHOR_HOME}/site-shipped", ["play", "variant"]))
        for content, site, _ in sites:
            said = chroot_step(root, f"creaquiz-tool site of {content}",
                               f"creaquiz-tool --root {content} site {site}", log, 900, author)
            cards = check_site(os.path.join(root, site.lstrip("/")), os.path.basename(site))
            log(f"{site}: {cards} card pages, each with its picture; {said.strip()}")

        if args.publish:
            node = shutil.which("node")
            page_test = os.path.join(args.source_dir, "tests", "web", "page_test.js")
            check(node and os.path.isdir(os.path.join(args.source_dir, "tests", "web",
                                                      "node_modules")),
                  "node and tests/web/node_modules (npm ci) are needed to play the sites")
            for content, site, cases in sites:
                started = time.time()
                inside = [os.path.join(root, p.lstrip("/")) for p in (site, content)]
                played = run([node, page_test, "--site", inside[0], "--tool", args.tool,
                              "--content", inside[1], "--installed", "yes", *cases], timeout=900)
                check(played.returncode == 0,
                      f"the site of {content} in Chromium: "
                      f"{(played.stdout + played.stderr).decode(errors='replace')[-3000:]}")
                log(f"{site} plays in Chromium ({' '.join(cases)}): "
                    f"{time.time() - started:.1f} s")
    finally:
        unmount_all(root, log)
    log("nothing left mounted in the fresh root")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("way", choices=("prefix", "package", "apt", "container"))
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--tool", required=True, help="creaquiz-tool, which reads the layout")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--screenshot", help="save the first frame here")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    parser.add_argument("--version", help="the project's version")
    parser.add_argument("--publish", action="store_true",
                        help="make sites with the installed tool and play them in Chromium")
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)
    args.source_dir = os.path.abspath(args.source_dir)
    args.tool = os.path.abspath(args.tool)

    started = time.time()

    def log(message):
        print(f"[{time.time() - started:5.1f}s] {message}", flush=True)

    work = tempfile.mkdtemp(prefix="cq-install-")
    try:
        ways = {"prefix": install_prefix, "package": install_package, "apt": install_apt,
                "container": install_container}
        ways[args.way](args, work, log)
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    except Skipped as e:
        print(f"SKIPPED: {e}")
        return SKIP_STATUS
    finally:
        mounted = mounts_under(work)
        if mounted:
            # Removing it would reach into whatever is still mounted there.
            log(f"kept {work}: {mounted} still mounted in it")
        elif args.keep:
            log(f"kept {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
