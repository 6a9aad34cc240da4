#!/usr/bin/env python3
"""Draws the program's artwork as small SVG files (run from this folder).

All pictures share one palette and line style so they read as one set:
steel greys for parts, bronze for the bearing shell, amber for oil, green
for the annotation of the input being edited.
"""
import math
import os

STEEL_DARK = "#3b4652"
STEEL = "#8d99a6"
STEEL_LIGHT = "#e9eef3"
BRONZE = "#c69a5a"
BRONZE_DARK = "#7d5a2c"
OIL = "#f2b632"
GREEN = "#1e9b3c"
GREEN_DARK = "#146b29"
RED = "#d7372b"
BLUE = "#2f6db5"
FONT = "DejaVu Sans, Arial, sans-serif"


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'<defs>{defs}</defs>\n{body}</svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def arrow_head(x, y, angle, size=11, color=GREEN):
    """Filled triangle with its tip at (x, y) pointing along angle (radians)."""
    back = angle + math.pi
    left = (x + size * math.cos(back + 0.42), y + size * math.sin(back + 0.42))
    right = (x + size * math.cos(back - 0.42), y + size * math.sin(back - 0.42))
    return (f'<polygon points="{x:.1f},{y:.1f} {left[0]:.1f},{left[1]:.1f} {right[0]:.1f},{right[1]:.1f}" '
            f'fill="{color}" stroke="white" stroke-width="1"/>')


def halo_line(x1, y1, x2, y2, width=3, color=GREEN):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="white" stroke-width="{width + 3}" '
            f'stroke-linecap="round"/>'
            f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{color}" stroke-width="{width}" '
            f'stroke-linecap="round"/>')


def label(x, y, text, size=20, color=GREEN_DARK, anchor="middle", style="italic"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-style="{style}" '
            f'font-weight="bold" fill="{color}" text-anchor="{anchor}">{text}</text>')


def double_arrow(x1, y1, x2, y2):
    angle = math.atan2(y2 - y1, x2 - x1)
    inset = 9
    ax1, ay1 = x1 + inset * math.cos(angle), y1 + inset * math.sin(angle)
    ax2, ay2 = x2 - inset * math.cos(angle), y2 - inset * math.sin(angle)
    return (halo_line(round(ax1, 1), round(ay1, 1), round(ax2, 1), round(ay2, 1))
            + arrow_head(x1, y1, angle + math.pi) + arrow_head(x2, y2, angle))


# ---------------------------------------------------------------------------
# The bearing scene: front view of ring, shell and shaft, side section below.

CX, CY = 160, 212          # bore centre
R_HOUSING, R_SHELL, R_BORE = 116, 96, 84
SX, SY, R_SHAFT = 162, 219, 76   # shaft, eccentric under load


def scene_defs():
    return (
        '<linearGradient id="paper" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fbfcfd"/><stop offset="1" stop-color="#e4e9ee"/></linearGradient>'
        '<linearGradient id="housing" x1="0" y1="0" x2="1" y2="1">'
        '<stop offset="0" stop-color="#c3ccd5"/><stop offset="1" stop-color="#7f8b98"/></linearGradient>'
        '<linearGradient id="shell" x1="0" y1="0" x2="1" y2="1">'
        f'<stop offset="0" stop-color="#e2bd7f"/><stop offset="1" stop-color="{BRONZE}"/></linearGradient>'
        '<radialGradient id="shaft" cx="0.38" cy="0.35" r="0.75">'
        f'<stop offset="0" stop-color="#ffffff"/><stop offset="0.55" stop-color="#c9d2db"/>'
        f'<stop offset="1" stop-color="#8894a1"/></radialGradient>'
        '<linearGradient id="shaftSide" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#aab4bf"/><stop offset="0.35" stop-color="#f4f7fa"/>'
        '<stop offset="1" stop-color="#7d8995"/></linearGradient>'
        '<linearGradient id="housingSide" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#b7c1cb"/><stop offset="1" stop-color="#8692a0"/></linearGradient>'
    )


def scene():
    s = ['<rect x="0" y="0" width="320" height="480" fill="url(#paper)"/>']
    # Front view.
    s.append(f'<circle cx="{CX}" cy="{CY}" r="{R_HOUSING}" fill="url(#housing)" stroke="{STEEL_DARK}" stroke-width="2"/>')
    s.append(f'<circle cx="{CX}" cy="{CY}" r="{R_SHELL}" fill="url(#shell)" stroke="{BRONZE_DARK}" stroke-width="1.5"/>')
    # Oil supply bore through the housing and shell at the top.
    s.append(f'<rect x="{CX - 5}" y="{CY - R_HOUSING - 1}" width="10" height="{R_HOUSING - R_BORE + 3}" '
             f'fill="{OIL}" stroke="{BRONZE_DARK}" stroke-width="1"/>')
    s.append(f'<circle cx="{CX}" cy="{CY}" r="{R_BORE}" fill="{OIL}" stroke="{BRONZE_DARK}" stroke-width="1.5"/>')
    s.append(f'<circle cx="{SX}" cy="{SY}" r="{R_SHAFT}" fill="url(#shaft)" stroke="{STEEL_DARK}" stroke-width="2"/>')
    # Keyway-free shaft end: centre lines.
    s.append(f'<line x1="{SX - 92}" y1="{SY}" x2="{SX + 92}" y2="{SY}" stroke="{STEEL_DARK}" '
             f'stroke-width="0.8" stroke-dasharray="14,3,2,3"/>')
    s.append(f'<line x1="{SX}" y1="{SY - 92}" x2="{SX}" y2="{SY + 92}" stroke="{STEEL_DARK}" '
             f'stroke-width="0.8" stroke-dasharray="14,3,2,3"/>')
    # Side section: shaft through the bearing of length l.
    y0, h = 392, 40
    s.append(f'<rect x="28" y="{y0 - h / 2}" width="264" height="{h}" rx="3" fill="url(#shaftSide)" '
             f'stroke="{STEEL_DARK}" stroke-width="1.5"/>')
    for top in (True, False):
        yy = y0 - h / 2 - 26 if top else y0 + h / 2
        s.append(f'<rect x="106" y="{yy}" width="108" height="26" fill="url(#housingSide)" '
                 f'stroke="{STEEL_DARK}" stroke-width="1.5"/>')
        shell_y = yy + 18 if top else yy
        s.append(f'<rect x="106" y="{shell_y}" width="108" height="8" fill="url(#shell)" '
                 f'stroke="{BRONZE_DARK}" stroke-width="1"/>')
        # Hatching of the cut housing.
        for i in range(0, 120, 9):
            x1 = 106 + i
            s.append(f'<line x1="{min(x1, 214)}" y1="{yy + (0 if x1 <= 214 else x1 - 214)}" '
                     f'x2="{max(x1 - 18, 106)}" y2="{yy + min(18, x1 - 106)}" stroke="{STEEL_DARK}" '
                     f'stroke-width="0.7" opacity="0.55"/>')
    s.append(f'<line x1="14" y1="{y0}" x2="306" y2="{y0}" stroke="{STEEL_DARK}" stroke-width="0.8" '
             f'stroke-dasharray="14,3,2,3"/>')
    return "\n".join(s) + "\n"


def magnifier(x, y, lens_x, lens_y, profile_up):
    """A lens at (lens_x, lens_y) looking at the surface point (x, y)."""
    r = 30
    s = [f'<line x1="{x}" y1="{y}" x2="{lens_x}" y2="{lens_y}" stroke="{GREEN}" stroke-width="1.5" '
         f'stroke-dasharray="4,3"/>',
         f'<circle cx="{x}" cy="{y}" r="5" fill="none" stroke="{GREEN}" stroke-width="2"/>']
    angle = math.atan2(lens_y - y, lens_x - x)
    hx, hy = lens_x + (r + 2) * math.cos(angle), lens_y + (r + 2) * math.sin(angle)
    ex, ey = lens_x + (r + 30) * math.cos(angle), lens_y + (r + 30) * math.sin(angle)
    s.append(f'<line x1="{hx:.1f}" y1="{hy:.1f}" x2="{ex:.1f}" y2="{ey:.1f}" stroke="{GREEN_DARK}" '
             f'stroke-width="9" stroke-linecap="round"/>')
    s.append(f'<circle cx="{lens_x}" cy="{lens_y}" r="{r}" fill="white" stroke="{GREEN_DARK}" stroke-width="5"/>')
    # The rough profile seen through the lens: material below or above it.
    pts = []
    for i in range(13):
        px = lens_x - 24 + i * 4
        py = lens_y + (-5 if i % 2 else 5) * (0.6 + 0.4 * ((i * 7) % 3) / 2)
        pts.append(f"{px:.1f},{py:.1f}")
    edge = lens_y + 26 if not profile_up else lens_y - 26
    body = " ".join(pts) + f" {lens_x + 24},{edge} {lens_x - 24},{edge}"
    fill = "#b9c3cd" if not profile_up else BRONZE
    s.append(f'<polygon points="{body}" fill="{fill}" stroke="none"/>')
    s.append(f'<polyline points="{" ".join(pts)}" fill="none" stroke="{STEEL_DARK}" stroke-width="1.6"/>')
    s.append(f'<circle cx="{lens_x}" cy="{lens_y}" r="{r}" fill="none" stroke="{GREEN_DARK}" stroke-width="5"/>')
    return "\n".join(s)


def overlay(kind):
    if kind == "bearing":
        return ""
    if kind == "load":
        return (halo_line(SX, 70, SX, SY - 12, 4) + arrow_head(SX, SY - 4, math.pi / 2, 16)
                + label(SX + 20, 92, "F", 24))
    if kind == "diameter":
        return double_arrow(SX - R_SHAFT, SY + 30, SX + R_SHAFT, SY + 30) + label(SX, SY + 24, "d", 22)
    if kind == "length":
        y = 340
        ext = (f'<line x1="106" y1="{y - 8}" x2="106" y2="350" stroke="{GREEN}" stroke-width="1.5"/>'
               f'<line x1="214" y1="{y - 8}" x2="214" y2="350" stroke="{GREEN}" stroke-width="1.5"/>')
        return ext + double_arrow(106, y, 214, y) + label(160, y - 8, "l", 22)
    if kind == "speed":
        r = 52
        a0, a1 = math.radians(200), math.radians(-25)
        x0, y0 = SX + r * math.cos(a0), SY + r * math.sin(a0)
        x1, y1 = SX + r * math.cos(a1), SY + r * math.sin(a1)
        path = f"M {x0:.1f} {y0:.1f} A {r} {r} 0 0 1 {x1:.1f} {y1:.1f}"
        tangent = a1 + math.pi / 2
        return (f'<path d="{path}" fill="none" stroke="white" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="{path}" fill="none" stroke="{GREEN}" stroke-width="5" stroke-linecap="round"/>'
                + arrow_head(x1 + 8 * math.cos(tangent), y1 + 8 * math.sin(tangent), tangent, 18)
                + label(SX, SY - 16, "ω, n", 20))
    if kind == "fit":
        out = []
        # Markers on both sides of the gap, where the clearance is widest (top).
        for angle in (-90, -45, -135):
            a = math.radians(angle)
            bx, by = CX + R_BORE * math.cos(a), CY + R_BORE * math.sin(a)
            sx, sy = SX + R_SHAFT * math.cos(a), SY + R_SHAFT * math.sin(a)
            for (px, py, d) in ((bx, by, -1), (sx, sy, 1)):
                tip = a + (math.pi if d < 0 else 0)
                out.append(arrow_head(px, py, tip + math.pi, 15))
        out.append(label(CX, 50 + 30, "H / f", 18))
        return "".join(out)
    if kind == "shaft-roughness":
        a = math.radians(40)
        return magnifier(round(SX + R_SHAFT * math.cos(a)), round(SY + R_SHAFT * math.sin(a)), 250, 320, False)
    if kind == "bearing-roughness":
        a = math.radians(160)
        return magnifier(round(CX + R_BORE * math.cos(a)), round(CY + R_BORE * math.sin(a)), 46, 300, True)
    if kind == "temperature":
        x, top, bottom = 288, 112, 262
        return (f'<rect x="{x - 9}" y="{top}" width="18" height="{bottom - top}" rx="9" fill="white" '
                f'stroke="{GREEN_DARK}" stroke-width="2.5"/>'
                f'<rect x="{x - 4}" y="{top + 40}" width="8" height="{bottom - top - 40}" fill="{RED}"/>'
                f'<circle cx="{x}" cy="{bottom + 6}" r="15" fill="{RED}" stroke="{GREEN_DARK}" stroke-width="2.5"/>'
                + "".join(f'<line x1="{x - 9}" y1="{top + 22 + i * 18}" x2="{x - 2}" y2="{top + 22 + i * 18}" '
                          f'stroke="{GREEN_DARK}" stroke-width="1.5"/>' for i in range(7))
                + label(x, top - 10, "t", 20))
    if kind == "oil":
        # An oil can over the supply bore, a drop on its way in.
        return (f'<g transform="translate(206,62) rotate(-18)">'
                f'<path d="M 0 40 L 78 40 L 70 8 L 8 8 Z" fill="{GREEN}" stroke="{GREEN_DARK}" stroke-width="2"/>'
                f'<rect x="30" y="0" width="18" height="9" fill="{GREEN_DARK}"/>'
                f'<path d="M 76 26 Q 94 14 100 30" fill="none" stroke="{GREEN_DARK}" stroke-width="5" '
                f'stroke-linecap="round"/>'
                f'<path d="M 4 22 L -46 52" stroke="{GREEN_DARK}" stroke-width="6" stroke-linecap="round"/>'
                f'</g>'
                f'<path d="M {CX} 80 Q {CX - 7} 91 {CX} 95 Q {CX + 7} 91 {CX} 80 Z" fill="{OIL}" '
                f'stroke="{BRONZE_DARK}" stroke-width="1"/>')
    raise ValueError(kind)


DISPLAY = ["bearing", "load", "diameter", "length", "speed", "fit", "shaft-roughness", "bearing-roughness",
           "temperature", "oil"]


def display_pictures():
    for kind in DISPLAY:
        write(f"display/{kind}.svg", svg(320, 480, scene() + overlay(kind) + "\n", scene_defs()))


# ---------------------------------------------------------------------------
# Faces and the warning sign (72 × 72).

def face(kind):
    if kind == "neutral":
        top, bottom, line = "#e6e6e6", "#a9a9a9", "#6f6f6f"
    else:
        top, bottom, line = "#ffe66d", "#f4b400", "#8a5a00"
    defs = (f'<radialGradient id="skin" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></radialGradient>')
    body = [f'<circle cx="36" cy="36" r="32" fill="url(#skin)" stroke="{line}" stroke-width="2.5"/>',
            f'<ellipse cx="25" cy="28" rx="4" ry="6" fill="{line}"/>',
            f'<ellipse cx="47" cy="28" rx="4" ry="6" fill="{line}"/>']
    mouth = {"neutral": "M 23 48 L 49 48", "smiling": "M 20 43 Q 36 60 52 43", "sad": "M 21 54 Q 36 38 51 54"}
    body.append(f'<path d="{mouth[kind]}" fill="none" stroke="{line}" stroke-width="4" stroke-linecap="round"/>')
    return svg(72, 72, "\n".join(body) + "\n", defs)


def warning():
    defs = ('<linearGradient id="sign" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffd84a"/>'
            '<stop offset="1" stop-color="#f5a700"/></linearGradient>')
    body = ('<path d="M 36 6 L 68 64 L 4 64 Z" fill="url(#sign)" stroke="#3a3a3a" stroke-width="4" '
            'stroke-linejoin="round"/>\n'
            '<path d="M 32.5 24 L 39.5 24 L 38 48 L 34 48 Z" fill="#2b2b2b"/>\n'
            '<circle cx="36" cy="55" r="3.8" fill="#2b2b2b"/>\n')
    return svg(72, 72, body, defs)


# ---------------------------------------------------------------------------
# Tool bar symbols (32 × 32).

def tool(kind):
    if kind == "quit":
        body = (f'<path d="M 8 8 L 24 24 M 24 8 L 8 24" stroke="#8f1d15" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M 8 8 L 24 24 M 24 8 L 8 24" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>')
    elif kind == "restart":
        r, cx, cy = 10, 16, 17
        a0, a1 = math.radians(-60), math.radians(220)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        body = (f'<path d="M {x1:.1f} {y1:.1f} A {r} {r} 0 1 0 {x0:.1f} {y0:.1f}" fill="none" stroke="{BLUE}" '
                f'stroke-width="4" stroke-linecap="round"/>'
                f'<polygon points="{x1 - 7:.1f},{y1 - 3:.1f} {x1 + 5:.1f},{y1 - 4:.1f} {x1 - 1:.1f},{y1 + 7:.1f}" '
                f'fill="{BLUE}"/>')
    elif kind == "info":
        body = (f'<circle cx="16" cy="16" r="14" fill="{BLUE}" stroke="#1d4a80" stroke-width="1.5"/>'
                '<circle cx="16" cy="9" r="2.6" fill="white"/>'
                '<path d="M 12.5 13.5 L 18 13.5 L 18 23 L 20 23 L 20 25.5 L 12.5 25.5 L 12.5 23 L 14.5 23 '
                'L 14.5 16 L 12.5 16 Z" fill="white"/>')
    elif kind == "settings":
        teeth, r_out, r_in = 8, 14, 10.5
        pts = []
        for i in range(teeth * 4):
            a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
            r = r_out if i % 4 in (1, 2) else r_in
            pts.append(f"{16 + r * math.cos(a):.2f},{16 + r * math.sin(a):.2f}")
        body = (f'<polygon points="{" ".join(pts)}" fill="#7b8794" stroke="{STEEL_DARK}" stroke-width="1.2" '
                'stroke-linejoin="round"/><circle cx="16" cy="16" r="4.5" fill="white" '
                f'stroke="{STEEL_DARK}" stroke-width="1.2"/>')
    elif kind == "open":
        # A bronze folder with its front flap opening upwards.
        body = (f'<path d="M 3 8 L 12 8 L 15 11 L 27 11 L 27 26 L 3 26 Z" fill="{BRONZE}" '
                f'stroke="{BRONZE_DARK}" stroke-width="1.5" stroke-linejoin="round"/>'
                f'<path d="M 6 15 L 30 15 L 26 26 L 3 26 Z" fill="{OIL}" stroke="{BRONZE_DARK}" '
                'stroke-width="1.5" stroke-linejoin="round"/>')
    elif kind in ("save", "save-as"):
        # A steel disk with its label and shutter.
        body = (f'<path d="M 4 4 L 24 4 L 28 8 L 28 28 L 4 28 Z" fill="{BLUE}" stroke="#1d4a80" '
                'stroke-width="1.5" stroke-linejoin="round"/>'
                f'<rect x="9" y="4" width="13" height="8" fill="{STEEL_LIGHT}" stroke="#1d4a80" stroke-width="1"/>'
                f'<rect x="17.5" y="5.5" width="3" height="5" fill="{STEEL_DARK}"/>'
                '<rect x="8" y="17" width="16" height="11" fill="white" stroke="#1d4a80" stroke-width="1"/>')
        if kind == "save-as":
            # A pencil across the label: saved under another name.
            body += (f'<path d="M 13 29 L 14 24 L 27 11 L 31 15 L 18 28 Z" fill="{OIL}" stroke="{BRONZE_DARK}" '
                     'stroke-width="1.2" stroke-linejoin="round"/>'
                     f'<path d="M 13 29 L 14 24 L 18 28 Z" fill="{STEEL_DARK}"/>')
    elif kind == "analysis":
        # a small plot: framed panel, a curve over a limit line, the operating point on it
        body = (f'<rect x="2.5" y="3.5" width="27" height="25" rx="3" fill="{STEEL_LIGHT}" stroke="{STEEL_DARK}" '
                'stroke-width="1.2"/>'
                f'<path d="M 7 7 L 7 24 L 26 24" fill="none" stroke="{STEEL_DARK}" stroke-width="1.6" '
                'stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M 7 19.5 L 26 19.5" stroke="{RED}" stroke-width="1.4" stroke-dasharray="2.5,1.5"/>'
                f'<path d="M 8 22.5 C 12 20 13 11 17 10 C 20 9.3 23 10 25.5 8" fill="none" stroke="{BLUE}" '
                'stroke-width="2.6" stroke-linecap="round"/>'
                f'<circle cx="17" cy="10" r="3" fill="{OIL}" stroke="{BRONZE_DARK}" stroke-width="1.2"/>')
    return svg(32, 32, body + "\n")


# ---------------------------------------------------------------------------
# Button pictures (64 × 64).

def calculator():
    defs = ('<linearGradient id="case" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5b6673"/>'
            '<stop offset="1" stop-color="#343c46"/></linearGradient>')
    body = ['<rect x="12" y="4" width="40" height="56" rx="5" fill="url(#case)" stroke="#1f252c" stroke-width="1.5"/>',
            '<rect x="17" y="9" width="30" height="12" rx="2" fill="#bfe3c4" stroke="#1f252c" stroke-width="1"/>',
            f'<text x="44" y="19" font-family="{FONT}" font-size="9" text-anchor="end" fill="#1f3a24">3.14</text>']
    for row in range(4):
        for col in range(3):
            color = "#f08c2e" if col == 2 and row == 3 else "#e9eef3"
            body.append(f'<rect x="{17 + col * 11}" y="{25 + row * 8.5}" width="8" height="6" rx="1.2" '
                        f'fill="{color}"/>')
    return svg(64, 64, "\n".join(body) + "\n", defs)


def clipboard():
    body = ['<rect x="10" y="8" width="38" height="52" rx="4" fill="#b07a3f" stroke="#6b4620" stroke-width="1.5"/>',
            '<rect x="15" y="14" width="28" height="41" fill="white" stroke="#9aa5b1" stroke-width="1"/>',
            '<rect x="21" y="4" width="16" height="9" rx="2" fill="#8d99a6" stroke="#3b4652" stroke-width="1.2"/>']
    for i in range(6):
        w = 20 if i % 3 != 2 else 13
        body.append(f'<line x1="19" y1="{21 + i * 5.5}" x2="{19 + w}" y2="{21 + i * 5.5}" stroke="#6f7b88" '
                    'stroke-width="1.4"/>')
    body.append('<g transform="translate(50,26) rotate(35)">'
                f'<rect x="-3.5" y="0" width="7" height="30" fill="{BLUE}" stroke="#1d4a80" stroke-width="1"/>'
                '<polygon points="-3.5,30 3.5,30 0,38" fill="#f1d3a2" stroke="#1d4a80" stroke-width="1"/>'
                '<polygon points="-1.2,35.5 1.2,35.5 0,38" fill="#1f252c"/>'
                '<rect x="-3.5" y="-4" width="7" height="5" fill="#c7ced6" stroke="#1d4a80" stroke-width="1"/></g>')
    return svg(64, 64, "\n".join(body) + "\n")


# ---------------------------------------------------------------------------
# Title pictures (520 × 480): wordmark, task name and a bearing drawing.

def title(task_lines, tagline):
    defs = ('<linearGradient id="night" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#1d3557"/>'
            '<stop offset="1" stop-color="#0b1626"/></linearGradient>'
            '<linearGradient id="ringT" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#dfe6ee"/>'
            '<stop offset="1" stop-color="#7e8b99"/></linearGradient>'
            f'<linearGradient id="shellT" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f0cd8e"/>'
            f'<stop offset="1" stop-color="{BRONZE}"/></linearGradient>'
            '<radialGradient id="shaftT" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="0.6" stop-color="#c9d2db"/><stop offset="1" stop-color="#6f7b88"/></radialGradient>')
    cx, cy = 410, 222
    body = ['<rect x="0" y="0" width="520" height="480" fill="url(#night)"/>',
            f'<g transform="translate({cx},{cy}) scale(0.8) translate({-cx},{-cy})">',
            # Faint construction circles behind the drawing.
            f'<circle cx="{cx}" cy="{cy}" r="150" fill="none" stroke="#2c4b73" stroke-width="1"/>',
            f'<circle cx="{cx}" cy="{cy}" r="170" fill="none" stroke="#22406a" stroke-width="1" stroke-dasharray="3,5"/>',
            f'<circle cx="{cx}" cy="{cy}" r="118" fill="url(#ringT)" stroke="#0b1626" stroke-width="2"/>',
            f'<circle cx="{cx}" cy="{cy}" r="96" fill="url(#shellT)" stroke="#6b4620" stroke-width="1.5"/>',
            f'<circle cx="{cx}" cy="{cy}" r="84" fill="{OIL}" stroke="#6b4620" stroke-width="1.5"/>',
            f'<circle cx="{cx + 2}" cy="{cy + 7}" r="76" fill="url(#shaftT)" stroke="#0b1626" stroke-width="2"/>',
            f'<line x1="{cx - 140}" y1="{cy + 7}" x2="{cx + 140}" y2="{cy + 7}" stroke="#9fb3c8" stroke-width="0.8" '
            'stroke-dasharray="14,3,2,3"/>',
            f'<line x1="{cx + 2}" y1="{cy - 140}" x2="{cx + 2}" y2="{cy + 150}" stroke="#9fb3c8" stroke-width="0.8" '
            'stroke-dasharray="14,3,2,3"/>',
            '</g>',
            f'<text x="32" y="96" font-family="{FONT}" font-size="58" font-weight="bold" fill="white">Tarvisco</text>',
            f'<rect x="34" y="112" width="150" height="4" fill="{OIL}"/>']
    for i, line in enumerate(task_lines):
        body.append(f'<text x="34" y="{150 + i * 24}" font-family="{FONT}" font-size="19" fill="#dbe6f3">{line}</text>')
    body.append(f'<text x="34" y="{160 + len(task_lines) * 24}" font-family="{FONT}" font-size="13" '
                f'fill="#9fb3c8">{tagline}</text>')
    body.append('<rect x="0" y="372" width="520" height="108" fill="#08111d" opacity="0.55"/>')
    body.append(f'<line x1="0" y1="372" x2="520" y2="372" stroke="{OIL}" stroke-width="1.5"/>')
    return svg(520, 480, "\n".join(body) + "\n", defs)


def app_icon():
    defs = ('<radialGradient id="shaftI" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#8894a1"/></radialGradient>')
    body = ('<rect x="2" y="2" width="60" height="60" rx="12" fill="#1d3557"/>'
            '<circle cx="32" cy="32" r="24" fill="#c3ccd5" stroke="#0b1626" stroke-width="1.5"/>'
            f'<circle cx="32" cy="32" r="19" fill="{BRONZE}" stroke="#6b4620" stroke-width="1"/>'
            f'<circle cx="32" cy="32" r="16" fill="{OIL}"/>'
            '<circle cx="32.5" cy="33.5" r="14" fill="url(#shaftI)" stroke="#0b1626" stroke-width="1.2"/>')
    return svg(64, 64, body + "\n", defs)


def main():
    write("app/icon.svg", app_icon())
    display_pictures()
    for kind in ("neutral", "smiling", "sad"):
        write(f"result/{kind}.svg", face(kind))
    write("result/warning.svg", warning())
    for kind in ("quit", "restart", "info", "settings", "open", "save", "save-as"):
    for kind in ("quit", "restart", "info", "settings", "analysis"):
        write(f"toolbar/{kind}.svg", tool(kind))
    write("buttons/calculator.svg", calculator())
    write("buttons/report.svg", clipboard())
    write("title/title-en.svg", title(["Hydrodynamic radial", "journal bearing"], "Design calculation with report"))
    write("title/title-cs.svg", title(["Hydrodynamické radiální", "kluzné ložisko"], "Návrhový výpočet s protokolem"))


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    main()
