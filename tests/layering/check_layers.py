#!/usr/bin/env python3
"""The layers of the source tree, as the README's Layout section draws them, kept by the build.

  check_layers.py ROOT         checks the tree under ROOT; prints every fault, exits 1 on any
  check_layers.py --self-test  plants each kind of fault in a small tree of its own and checks
                               that every one is found (and that the tree without them passes)

What it checks:
- includes between the folders go one way: base <- data <- quiz; base <- pictures <- widgets;
  app on all of these; tools on quiz, data, pictures and base; devtools on everything but tools;
  no folder of the program includes tools/ or devtools/ (tests, benchmarks and fuzz targets may
  include what they test);
- inside app/, one way down: main -> form -> flow -> the screens -> scene -> the quiz state;
  the window layer (platform.h, process.h, backends/) lies under all of them and includes none
  of them;
- files under widgets/ and app/ draw only through widgets/gl.h (no <GL/gl.h> of their own), and
  every GL call they make that changes state is one gl.h sends through the page's batching (its
  #define list); vertex attributes inside glBegin/glEnd need none.
"""
import os
import re
import sys
import tempfile

FOLDERS = {
    "base": {"base"},
    "data": {"data", "base"},
    "quiz": {"quiz", "data", "base"},
    "pictures": {"pictures", "base"},
    "widgets": {"widgets", "pictures", "base"},
    "app": {"app", "widgets", "pictures", "quiz", "data", "base"},
    "tools": {"tools", "quiz", "data", "pictures", "base"},
    "devtools": {"devtools", "app", "widgets", "pictures", "quiz", "data", "base"},
}
# Folders that may include what they test or measure; nothing of theirs is included back.
FREE = {"tests", "bench", "fuzz"}

# Inside app/: each file's rank; a file includes only headers of lower rank, or its own module's.
APP_RANKS = [
    (r"app/(platform|process)\.h$", 0),
    (r"app/backends/", 0),
    (r"app/quiz_state\.h$", 1),
    (r"app/scene\.(h|cpp)$", 2),
    (r"app/(screens|result|review|describe)\.(h|cpp)$", 3),
    (r"app/flow\.(h|cpp)$", 4),
    (r"app/(form|command_line)\.(h|cpp)$", 5),
    (r"app/main\.cpp$", 6),
]
# GL calls that set no state: the vertex attributes given between glBegin and glEnd.
VERTEX_CALLS = {"glTexCoord2f", "glTexCoord2i"}
GL_OWN_FILES = {"widgets/gl.h", "widgets/gl_web.cpp", "widgets/gl_desktop.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
GL_CALL = re.compile(r"\b(gl[A-Z]\w*)\s*\(")
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c")


def app_rank(path):
    for pattern, rank in APP_RANKS:
        if re.search(pattern, path):
            return rank
    return None


def module(path):
    return os.path.splitext(path)[0]


def routed_calls(root):
    """The GL functions widgets/gl.h sends through the page's own code."""
    with open(os.path.join(root, "widgets", "gl.h"), encoding="utf-8") as f:
        return set(re.findall(r"#define\s+(gl[A-Z]\w*)\s+glweb::", f.read()))


def sources(root):
    for top in sorted(set(FOLDERS) | FREE):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def check(root):
    faults = []
    routed = routed_calls(root)
    for path, full in sources(root):
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        top = path.split("/")[0]
        for kind, target in INCLUDE.findall(text):
            if kind == "<":
                if top in ("widgets", "app") and path not in GL_OWN_FILES and \
                        target in ("GL/gl.h", "GL/glu.h"):
                    faults.append(f"{path}: includes <{target}>: draw through widgets/gl.h")
                continue
            to = target.split("/")[0]
            if to not in FOLDERS:
                continue
            if top in FREE:
                continue
            if to not in FOLDERS[top]:
                faults.append(f"{path}: includes {target}: {top}/ may not depend on {to}/")
                continue
            if top == "app" and to == "app":
                mine, theirs = app_rank(path), app_rank(target)
                if mine is None or theirs is None:
                    faults.append(f"{path}: includes {target}: app/ file without a place in "
                                  "the layers (add it to APP_RANKS)")
                elif theirs >= mine and module(path) != module(target) and \
                        not (mine == 0 and theirs == 0):
                    faults.append(f"{path}: includes {target}: app/ goes one way down "
                                  "(main, form, flow, the screens, scene, the quiz state)")
        if top in ("widgets", "app") and path not in GL_OWN_FILES:
            for name in sorted(set(GL_CALL.findall(strip_comments(text)))):
                if name not in routed and name not in VERTEX_CALLS:
                    faults.append(f"{path}: calls {name}, which widgets/gl.h does not send "
                                  "through the page's batching: add it there")
    return faults


def self_test():
    """Each planted fault is found; the tree without them passes."""
    clean = {
        "widgets/gl.h": "#define glEnable glweb::enable\n#define glBegin glweb::begin\n",
        "base/strings.h": "#pragma once\n",
        "data/config.h": '#include "base/strings.h"\n',
        "widgets/text.cpp": '#include "widgets/gl.h"\nvoid f() { glEnable(1); glBegin(7); '
                            'glTexCoord2f(0, 0); }\n',
        "app/quiz_state.h": "#pragma once\n",
        "app/scene.h": '#include "widgets/gl.h"\n',
        "app/flow.cpp": '#include "app/flow.h"\n#include "app/scene.h"\n#include "app/platform.h"\n',
        "app/flow.h": '#include "app/quiz_state.h"\n',
        "app/platform.h": "#pragma once\n",
        "tests/app/flow_test.cpp": '#include "app/flow.h"\n#include "tools/lint.h"\n',
    }
    planted = {
        "an upward include between folders": ("base/strings.h", '#include "app/form.h"\n'),
        "widgets on data": ("widgets/font.cpp", '#include "data/config.h"\n'),
        "the program on the tool": ("quiz/scoring.cpp", '#include "tools/outcomes.h"\n'),
        "an upward include inside app": ("app/scene.cpp", '#include "app/flow.h"\n'),
        "the window layer on the program": ("app/backends/web.cpp", '#include "app/form.h"\n'),
        "a GL state call gl.h does not route": ("widgets/screen.cpp",
                                                '#include "widgets/gl.h"\nvoid g() { glLineWidth(2); }\n'),
        "GL of its own": ("app/form.cpp", "#include <GL/gl.h>\n"),
    }

    def run(files):
        with tempfile.TemporaryDirectory(prefix="cq-layers-") as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            return check(root)

    failed = False
    found = run(clean)
    if found:
        print("self-test: the clean tree gives faults:", *found, sep="\n  ")
        failed = True
    for what, (path, text) in planted.items():
        found = run({**clean, path: clean.get(path, "") + text})
        if not any(f.startswith(path + ":") for f in found):
            print(f"self-test: {what} ({path}) is not found")
            failed = True
        else:
            print(f"self-test: {what}: {found[0]}")
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} faults" if faults else "layers: every include and GL call in its place")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
