#!/usr/bin/env python3
"""Renders the report's logos strips data/eull-<tag>.hgz from the vector source logos.ps.

Each file is one zlib stream (with header) of a 748 x 248 picture, 8-bit grey,
0 black and 255 white, rows from the bottom to the top: the order in which the
report's image command (matrix [748 0 0 248 0 -248]) reads its samples.
Ghostscript renders the drawing; the output depends only on the source and the
Ghostscript installation, so a run on the same system gives the same bytes.

    python3 tools/logos/make_logos.py [data-folder] [--png preview-folder]
"""
import os
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 748, 248

# Language tag (the dictionary's "REP:LANG_VERSION") -> the two lines under the wordmark.
TEXTS = {
    "en": ("Hydrodynamic journal bearings", "Design calculation with report"),
    "cs": ("Hydrodynamická kluzná ložiska", "Návrhový výpočet s výpočtovou zprávou"),
}

# PostScript glyph names of the letters beyond ASCII that the texts use.
GLYPHS = {
    "á": "aacute", "č": "ccaron", "ď": "dcaron", "é": "eacute", "ě": "ecaron", "í": "iacute",
    "ň": "ncaron", "ó": "oacute", "ř": "rcaron", "š": "scaron", "ť": "tcaron", "ú": "uacute",
    "ů": "uring", "ý": "yacute", "ž": "zcaron", "Č": "Ccaron", "Ř": "Rcaron", "Š": "Scaron",
    "Ž": "Zcaron", " ": "space", "-": "hyphen", ",": "comma", ".": "period",
}


def glyph_names(text):
    names = []
    for ch in text:
        if ch in GLYPHS:
            names.append(GLYPHS[ch])
        elif ch.isascii() and ch.isalnum():
            names.append(ch if ch.isalpha() else
                         ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"][int(ch)])
        else:
            sys.exit(f"no glyph name for {ch!r}")
    return "[" + " ".join("/" + n for n in names) + "]"


def render(tag):
    line1, line2 = TEXTS[tag]
    with open(os.path.join(HERE, "logos.ps"), encoding="ascii") as f:
        source = f.read()
    program = (f"<< /PageSize [{WIDTH} {HEIGHT}] >> setpagedevice\n"
               f"/Wordmark {glyph_names('Tarvisco')} def\n"
               f"/Tagline1 {glyph_names(line1)} def\n"
               f"/Tagline2 {glyph_names(line2)} def\n" + source)
    pgm = subprocess.run(
        ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r72",
         f"-g{WIDTH}x{HEIGHT}", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sOutputFile=-", "-"],
        input=program.encode("ascii"), stdout=subprocess.PIPE, check=True).stdout
    # Header: P5, width, height, maxval (comment lines between), one whitespace, then the rows top to bottom.
    fields, pos = [], 0
    while len(fields) < 4:
        while pgm[pos:pos + 1].isspace():
            pos += 1
        if pgm[pos:pos + 1] == b"#":  # comment line
            pos = pgm.index(b"\n", pos)
            continue
        end = pos
        while not pgm[end:end + 1].isspace():
            end += 1
        fields.append(pgm[pos:end])
        pos = end
    pos += 1
    if fields != [b"P5", str(WIDTH).encode(), str(HEIGHT).encode(), b"255"]:
        sys.exit(f"unexpected picture from Ghostscript: {fields}")
    rows = pgm[pos:pos + WIDTH * HEIGHT]
    if len(rows) != WIDTH * HEIGHT:
        sys.exit("short picture from Ghostscript")
    return rows


def main():
    args = sys.argv[1:]
    preview = None
    if "--png" in args:
        i = args.index("--png")
        preview = args[i + 1]
        del args[i:i + 2]
    out_dir = args[0] if args else os.path.join(HERE, "..", "..", "data")
    for tag in TEXTS:
        top_down = render(tag)
        bottom_up = b"".join(top_down[r * WIDTH:(r + 1) * WIDTH] for r in range(HEIGHT - 1, -1, -1))
        with open(os.path.join(out_dir, f"eull-{tag}.hgz"), "wb") as f:
            f.write(zlib.compress(bottom_up, 9))
        if preview:
            write_png(os.path.join(preview, f"eull-{tag}.png"), top_down)


def write_png(path, rows):
    """A grey PNG of the picture as drawn (top row first), for looking at it."""
    import struct

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + rows[r * WIDTH:(r + 1) * WIDTH] for r in range(HEIGHT))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 0, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
