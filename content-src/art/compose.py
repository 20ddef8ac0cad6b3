#!/usr/bin/env python3
"""Wraps each creature drawing in the shared frame of its set.

A drawing in creatures/<set>/<id>.svg is a plain SVG fragment on a 256x256 canvas, the
creature facing right. Its first comment may set the backdrop and the ground shadow:

    <!-- backdrop: #inner #outer  shadow: cx cy rx -->

The frame adds the set's backdrop (warm sunburst, cool ripples or twilight stars), a soft
shadow under the creature, the common outline style, and darker bands at the top and the
bottom where the program writes the creature's name and its percentage.
Usage: compose.py [--subject] <creatures dir> <output dir>
With --subject it writes each drawing alone, without its base, for the check that keeps the
creature out of the band where the program writes the percentage.
"""
import pathlib
import re
import sys

OUTLINE = "#1e1424"


def sunburst():
    rays = []
    for i in range(16):
        a = i * 22.5
        rays.append(f'<path d="M128 118 L-60 90 L-60 146 Z" transform="rotate({a} 128 118)"/>')
    return f'<g fill="#fff" opacity="0.10">{"".join(rays)}</g>'


def ripples():
    rings = []
    for r in range(30, 200, 26):
        rings.append(f'<ellipse cx="128" cy="150" rx="{r * 1.5:.0f}" ry="{r * 0.55:.0f}"/>')
    return f'<g fill="none" stroke="#fff" stroke-width="3" opacity="0.12">{"".join(rings)}</g>'


def stars():
    # Fixed positions so every render is identical.
    pts = [(22, 40), (60, 28), (210, 36), (236, 70), (30, 96), (190, 20), (112, 30),
           (240, 130), (14, 150), (150, 48), (84, 60), (226, 104), (44, 132), (176, 70)]
    out = []
    for i, (x, y) in enumerate(pts):
        r = 1.2 + (i % 3) * 0.7
        out.append(f'<circle cx="{x}" cy="{y}" r="{r:.1f}"/>')
    sparkle = ('<path d="M0 -6 L1.4 -1.4 L6 0 L1.4 1.4 L0 6 L-1.4 1.4 L-6 0 L-1.4 -1.4 Z" '
               'transform="translate({} {})"/>')
    out += [sparkle.format(200, 52), sparkle.format(36, 62), sparkle.format(124, 16)]
    return f'<g fill="#fff6d8" opacity="0.55">{"".join(out)}</g>'


DECOR = {"varden": sunburst, "tessor": ripples, "kolm": stars}


def compose(body, set_name):
    meta = re.search(r"<!--\s*backdrop:\s*(#\w+)\s+(#\w+)(?:\s+shadow:\s*([\d.]+)\s+([\d.]+)\s+([\d.]+))?", body)
    inner, outer = (meta.group(1), meta.group(2)) if meta else ("#d0c0a0", "#302838")
    cx, cy, rx = (meta.group(3), meta.group(4), meta.group(5)) if meta and meta.group(3) else ("128", "222", "80")
    return f'''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="256" height="256" viewBox="0 0 256 256">
<defs>
  <radialGradient id="backdrop" cx="50%" cy="46%" r="72%">
    <stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>
  </radialGradient>
  <radialGradient id="vignette" cx="50%" cy="50%" r="72%">
    <stop offset="0.62" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.5"/>
  </radialGradient>
  <linearGradient id="bands" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#000" stop-opacity="0.45"/><stop offset="0.13" stop-color="#000" stop-opacity="0"/>
    <stop offset="0.84" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.4"/>
  </linearGradient>
  <radialGradient id="shadow">
    <stop offset="0" stop-color="#000" stop-opacity="0.45"/><stop offset="1" stop-color="#000" stop-opacity="0"/>
  </radialGradient>
</defs>
<rect width="256" height="256" fill="url(#backdrop)"/>
{DECOR[set_name]()}
<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{float(rx) * 0.16:.1f}" fill="url(#shadow)"/>
<g stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round" stroke-linecap="round">
{body.strip()}
</g>
<rect width="256" height="256" fill="url(#vignette)"/>
<rect width="256" height="256" fill="url(#bands)"/>
</svg>
'''


# The bottom rows of a picture over which the program writes the percentage in large type.
PERCENT_BAND = 35


def subject(body):
    """The drawing alone on a transparent canvas, without the parts marked class="base" (the
    shoulders of a bust, the ground, the water): what must stay out of the percentage band."""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="256" height="256" viewBox="0 0 256 256">
<style>.base {{ display: none }}</style>
<g stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round" stroke-linecap="round">
{body.strip()}
</g>
</svg>
'''


def main():
    args = sys.argv[1:]
    make = compose
    if args and args[0] == "--subject":
        make = lambda body, set_name: subject(body)
        args = args[1:]
    src, dst = pathlib.Path(args[0]), pathlib.Path(args[1])
    for path in sorted(src.glob("*/*.svg")):
        set_name = path.parent.name
        out = dst / set_name / path.name
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(make(path.read_text(encoding="utf-8"), set_name), encoding="utf-8")


if __name__ == "__main__":
    main()
