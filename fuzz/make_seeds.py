#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Seeds come from the shipped content and the test fixtures, with the parameter bytes that each
target reads off the front of its input, plus small pictures made here: JPEGs through
ImageMagick (/usr/bin/convert) and BMPs of every pixel format written byte by byte. Run it again
after the content changes; the seeds are kept in the repository, so the fuzz runs do not need it.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def read(rel):
    with open(os.path.join(ROOT, rel), "rb") as f:
        return f.read()


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


SETS = ["varden", "tessor", "kolm"]

# Small hand-written inputs that reach what the shipped files do not.
TOKEN_SAMPLES = [
    b'key   value\n"quoted, with comma" \'single "inner"\' <a tag> word<tag>\n',
    b'a=b;c:d,e "two\nlines" \\1\\2\\i\\n\\" \\q \\\\ "open',
    b"\\1 \\9\\n \x01\x02\x03 x\r\n\t<unclosed",
]
CONFIG_SAMPLES = [
    b"window_width 800 window_height = 600 use_calculator TESSOR analyse_answers YES\n"
    b'"window_height" 400 round_stats yes normalize_gnf no undefined_delta -3\n'
    b"txtb_start { text \"Go\" x 10 y -1 width 0 xscale 2.5 primary.color.r 300 shadow.a -1 }\n"
    b"txtb_vars { text xscale 2 }\ntxt_intro { text 'long' lspace nan yscale inf }\n",
    b"wincaption { primary.color.r 255} txt_copy_cap { y 5 }\nwindow_width }",
]
CREATURE_SAMPLES = [
    b'<creature> "RED_DRAGON" <name> "A" <name> "B" <image> "pics\\\\x.jpg" <flipsec> YES\n'
    b"<creature> nobody <name> \"lost\" < name > x <shortdesc><longdesc> \"t\"",
]
QUESTION_SAMPLES = [
    b'? "Q1" : "a" "c" fury 2 - "b" "" fury -3 cunning "4"\n?"glued" :"glued answer" ""\n'
    b'- x y ? "Q2" : "only" wisdom 1 magic 2 wisdom 5\n? "empty"\n',
]


def data_seeds():
    for i, sample in enumerate(TOKEN_SAMPLES):
        for limit in (0, 1, 5, 6):  # limits 63, 127, 0, 1
            put("token", "sample%d-limit%d" % (i, limit), bytes([limit]) + sample)
    put("token", "config", b"\x01" + read("content/config/config.txt"))
    put("token", "creabase", b"\x04" + read("content/database/varden/creabase.txt")[:3000])

    put("config", "shipped", read("content/config/config.txt"))
    put("config", "app-fixture", read("tests/fixtures/app/config/config.txt"))
    put("config", "texts-fixture", read("tests/fixtures/scoring/texts/config/config.txt"))
    for i, sample in enumerate(CONFIG_SAMPLES):
        put("config", "sample%d" % i, sample)

    for s in SETS:
        for normalize in (0, 1):
            put("statistics", "%s-%d" % (s, normalize),
                bytes([normalize]) + read("content/database/%s/creastat.txt" % s))
    put("statistics", "odd", b"\x01a g p 3 A G P -7 b g q 2147483648 c h p 32000\n"
        b"x y z +5 w v u -2147483648 tail g p x")

    for s in SETS:
        put("creatures", s, read("content/database/%s/creabase.txt" % s))
    put("creatures", "app-fixture", read("tests/fixtures/app/database/varden/creabase.txt"))
    for i, sample in enumerate(CREATURE_SAMPLES):
        put("creatures", "sample%d" % i, sample)

    # First byte: bits 0-1 the statistics set, 2 round_stats, 3 normalize_gnf, 4-5 the
    # undefined delta, 6-7 how answers are picked.
    for i, s in enumerate(SETS):
        text = read("content/database/%s/creaques.txt" % s)
        put("questions", s, bytes([i | 8]) + text)
        put("questions", s + "-other-settings", bytes([i | 4 | 16 | 0x80]) + text)
    put("questions", "kolm-fixture",
        b"\x0f" + read("tests/fixtures/scoring/kolm/database/kolm/creaques.txt"))
    put("questions", "sample", b"\x48" + QUESTION_SAMPLES[0])


def answer_counts(question_file):
    """How many answers each question of a question file offers ("?" a question, ":" or "-" an
    answer)."""
    counts = []
    for line in read(question_file).split(b"\n"):
        line = line.strip()
        if line.startswith(b"?"):
            counts.append(0)
        elif line[:1] in (b"-", b":") and counts:
            counts[-1] += 1
    return [n for n in counts if n > 0]


def share_seeds():
    # First byte: bits 0-1 the questionnaire, 2-7 the answers of an earlier run; then the
    # positions as an address carries them.
    files = ["content/database/%s/creaques.txt" % s for s in SETS]
    files.append("tests/fixtures/scoring/kolm/database/kolm/creaques.txt")
    for i, (name, path) in enumerate(zip(SETS + ["kolm-fixture"], files)):
        counts = answer_counts(path)
        first = ",".join("0" for n in counts)
        last = ",".join(str(n - 1) for n in counts)
        spread = ",".join(str((r * 7 + 3) % n) for r, n in enumerate(counts))
        put("share", name + "-first", bytes([i]) + first.encode())
        put("share", name + "-last", bytes([i | 4]) + last.encode())
        put("share", name + "-spread", bytes([i | 5 << 2]) + spread.encode())
        put("share", name + "-leading-zeros", bytes([i | 9 << 2]) + ",".join(
            "0" + p for p in spread.split(",")).encode())
        put("share", name + "-one-more", bytes([i | 2 << 2]) + (first + ",0").encode())
        past = ",".join(str(n if r == len(counts) - 1 else n - 1) for r, n in enumerate(counts))
        put("share", name + "-past-the-last", bytes([i | 3 << 2]) + past.encode())
    put("share", "stray", b"\x08" + b"1,2;3, 4,x,%2C,-1,99999999999,,#0&v=1")


def text_seed(widths, line, modes, look, box, events, text):
    out = bytes(widths) + bytes([line, modes])
    out += bytes(look) + bytes(box) + bytes(events)
    return out + text


def text_seeds():
    widths = [6, 3, 7, 8, 9, 5, 7, 8, 10, 4, 8, 7, 6, 9, 7, 8]
    look = [4, 4, 5, 16]  # xscale 1, yscale 1, lspace 1.25, slant 0
    box = [16, 24, 160, 18, 18]  # x 0, y 32, width 576, indent 8, wspace 8
    events = [0, 1, 20, 24, 1, 0, 20, 24, 2, 1, 20, 24]  # left press, move, left release
    intro = read("content/config/config.txt")
    start = intro.find(b"txt_intro")
    texts = [
        b"",
        b"a\r\nb",
        b"word " * 40,
        b"W" * 300,
        b"\tTab\tinside\x02red\x08back  two  spaces\n\n",
        intro[start:start + 1500] if start >= 0 else intro[:1500],
    ]
    for i, t in enumerate(texts):
        put("text", "plain%d" % i, text_seed(widths, 12, 0, look, box, events, t))
    put("text", "zero-widths", text_seed([0] * 16, 0, 0, [0, 0, 0, 0], [16, 16, 0, 0, 0], events,
                                         texts[2]))
    put("text", "narrow", text_seed([15] * 16, 15, 0, [15, 15, 15, 255], [16, 16, 17, 255, 0],
                                    events, texts[4]))
    put("text", "any-floats", text_seed(widths, 12, 1,
                                        list(struct.pack("<fff", 1.5, 1.2, 0.0)) + [16],
                                        box, events, texts[2]))


# ---- pictures ----

def jpeg_seeds():
    convert = "/usr/bin/convert"
    if not os.path.exists(convert):
        sys.exit("ImageMagick's convert is needed for the JPEG seeds")
    variants = {
        "rgb-8x8": ["-size", "8x8", "gradient:red-blue"],
        "rgb-3x2": ["-size", "3x2", "gradient:white-black"],
        "one-pixel": ["-size", "1x1", "xc:orange"],
        "progressive": ["-size", "16x8", "gradient:green-yellow", "-interlace", "JPEG"],
        "grey": ["-size", "8x8", "gradient:", "-colorspace", "Gray"],
        "cmyk": ["-size", "8x8", "gradient:cyan-magenta", "-colorspace", "CMYK"],
        "restarts": ["-size", "16x16", "plasma:fractal", "-define", "jpeg:restart-interval=1"],
        "444": ["-size", "16x16", "plasma:fractal", "-sampling-factor", "4:4:4"],
        "arithmetic": ["-size", "8x8", "gradient:", "-define", "jpeg:arithmetic-coding=true"],
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, args in variants.items():
            path = os.path.join(tmp, name + ".jpg")
            cmd = [convert, "-seed", "7"] + args + ["-quality", "60", "-strip", path]
            if subprocess.run(cmd, capture_output=True).returncode != 0:
                continue  # a variant this ImageMagick cannot write
            with open(path, "rb") as f:
                put("jpeg", name, f.read())
    for name in ("terminal", "xz", "elf"):
        put("jpeg", "fixture-" + name, read("tests/fixtures/app/intf_gfx/%s.jpg" % name))


def bmp(width, height, bits, pixels_of, palette=None, top_down=False, header=40, rle=0):
    """A BMP of the given format; pixels_of(x, y) gives a palette index or an (r, g, b)."""
    rows = []
    for y in range(height):
        yy = y if top_down else height - 1 - y
        if bits in (1, 4, 8):
            per = 8 // bits
            row = bytearray()
            for x0 in range(0, width, per):
                v = 0
                for i in range(per):
                    idx = pixels_of(x0 + i, yy) if x0 + i < width else 0
                    v |= (idx & ((1 << bits) - 1)) << (8 - bits * (i + 1))
                row.append(v)
        else:
            row = bytearray()
            for x in range(width):
                r, g, b = pixels_of(x, yy)
                if bits == 16:
                    row += struct.pack("<H", ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                elif bits == 24:
                    row += bytes([b, g, r])
                else:
                    row += bytes([b, g, r, 0])
        while len(row) % 4:
            row.append(0)
        rows.append(bytes(row))
    data = b"".join(rows)
    if rle == 1:  # RLE8: each row as runs of one pixel, then end of line; end of bitmap
        enc = bytearray()
        for y in range(height):
            yy = y if top_down else height - 1 - y
            for x in range(width):
                enc += bytes([1, pixels_of(x, yy)])
            enc += b"\x00\x00"
        enc += b"\x00\x01"
        data = bytes(enc)
    colours = palette or []
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
        pal = b"".join(bytes([c[2], c[1], c[0]]) for c in colours)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits,
                           rle, len(data), 2835, 2835, len(colours), 0)
        if header > 40:
            info = struct.pack("<I", header) + info[4:] + bytes(header - 40)
        pal = b"".join(bytes([c[2], c[1], c[0], 0]) for c in colours)
    offset = 14 + len(info) + len(pal)
    file_header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    return file_header + info + pal + data


def bmp_seeds():
    grey = [(i, i, i) for i in range(256)]
    checker = lambda x, y: 255 if (x + y) % 2 else 0
    colour = lambda x, y: (x * 30 % 256, y * 40 % 256, (x * y * 7) % 256)
    put("bmp", "8bit", bmp(8, 8, 8, checker, grey))
    put("bmp", "8bit-top-down", bmp(5, 3, 8, lambda x, y: x * 50, grey, top_down=True))
    put("bmp", "8bit-rle", bmp(6, 4, 8, lambda x, y: x + y, grey, rle=1))
    put("bmp", "8bit-os2", bmp(4, 4, 8, checker, grey, header=12))
    put("bmp", "8bit-v5", bmp(4, 4, 8, checker, grey, header=124))
    put("bmp", "1bit", bmp(9, 3, 1, lambda x, y: (x + y) % 2, [(0, 0, 0), (255, 255, 255)]))
    put("bmp", "4bit", bmp(7, 5, 4, lambda x, y: (x + y) % 16, grey[::17]))
    put("bmp", "16bit", bmp(4, 3, 16, colour))
    put("bmp", "24bit", bmp(5, 4, 24, colour))
    put("bmp", "32bit", bmp(4, 4, 32, colour))
    put("bmp", "1x1", bmp(1, 1, 8, lambda x, y: 200, grey))


def main():
    if os.path.isdir(CORPUS):
        shutil.rmtree(CORPUS)
    data_seeds()
    share_seeds()
    text_seeds()
    jpeg_seeds()
    bmp_seeds()
    for target in sorted(os.listdir(CORPUS)):
        files = os.listdir(os.path.join(CORPUS, target))
        size = sum(os.path.getsize(os.path.join(CORPUS, target, f)) for f in files)
        print("%-11s %3d seeds, %6d bytes" % (target, len(files), size))


if __name__ == "__main__":
    main()
