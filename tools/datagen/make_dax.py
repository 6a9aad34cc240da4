#!/usr/bin/env python3
"""Writes the application data document Tarvisco.dax.

The tolerance zones come from iso286.csv (beside this script); oils, roughness
grades, lubrication means and input ranges are tables in this file. The output
depends only on these inputs, so running the script twice gives the same bytes:

    python3 tools/datagen/make_dax.py data/Tarvisco.dax
"""
import csv
import os
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

# Zones offered in the two fit lists, in list order. Holes first in the basic-hole
# system, then the shafts from the loosest to the tightest running fit.
HOLES = ["H6", "H7", "H8", "H9", "H11", "F7", "G7"]
SHAFTS = ["c11", "d9", "d10", "e7", "e8", "e9", "f6", "f7", "f8", "g6", "h6", "h7", "h8", "h9"]
# The usual running fit of a plain journal bearing, preselected in both lists.
DEFAULT_ZONES = {"H7", "f7"}

# ISO 3448 viscosity grades: mid-point kinematic viscosity at 40 degC in mm^2/s,
# the density at 15 degC in kg/m^3 assumed for a paraffinic mineral oil of that
# grade, and the viscosity at 100 degC (mm^2/s) for a viscosity index of 95
# (ISO 2909), kept as a comment for whoever needs the oil's viscosity line.
OILS = [
    # grade, nu40, rho15, nu100 (VI 95)
    (10, 10, 860, 2.64),
    (15, 15, 862, 3.38),
    (22, 22, 865, 4.25),
    (32, 32, 870, 5.29),
    (46, 46, 875, 6.65),
    (68, 68, 880, 8.53),
    (100, 100, 885, 11.07),
    (150, 150, 890, 14.55),
    (220, 220, 895, 18.75),
    (320, 320, 900, 23.96),
    (460, 460, 905, 30.35),
]
DEFAULT_OIL = 46
OIL_TEMP = 40          # degC, the reference temperature of ISO 3448
DENSITY_SLOPE = 0.65   # kg/(m^3 K), the slope the calculation itself uses

# ISO 1302 roughness grades N1..N10: Ra in micrometres.
ROUGHNESSES = [("N1", "0.025"), ("N2", "0.05"), ("N3", "0.1"), ("N4", "0.2"), ("N5", "0.4"),
               ("N6", "0.8"), ("N7", "1.6"), ("N8", "3.2"), ("N9", "6.3"), ("N10", "12.5")]
DEFAULT_ROUGHNESS = "0.4"

# Bearing materials: name, Czech name, permissible specific load p_lim [MPa] (the normal value and the
# bracketed one for special cases such as very low sliding speed), permissible temperature T_lim [degC],
# linear expansion coefficient of the bearing [1e-6/K], with the source of each.
# p_lim: the bearing standards' normal values, 5 MPa for lead and tin alloys and 7 MPa for the others;
# the bracketed values are the single-sourced table of a public calculation (operating-analysis notes,
# D.2). Both recalled, not read from the standard's text.
# T_lim: no standard value was reached; 90 degC is the method's own limit for the oil (notes, D.3).
# Expansion: notes, C.2 (weak sources); a steel-backed shell expands with its steel back.
MATERIALS = [
    ("Tin-based white metal, steel-backed", "Cínová kompozice na oceli", "5", "15", "90", "11.7", True),
    ("Lead bronze (CuPb), steel-backed", "Olověný bronz (CuPb) na oceli", "7", "20", "90", "14", False),
    ("Tin bronze (CuSn), solid", "Cínový bronz (CuSn), plné pouzdro", "7", "25", "90", "17.1", False),
    ("Aluminium-tin (AlSn), solid", "Hliník-cín (AlSn), plné pouzdro", "7", "18", "90", "23.4", False),
    ("Aluminium-zinc (AlZn), solid", "Hliník-zinek (AlZn), plné pouzdro", "7", "20", "90", "23.4", False),
]
# Minimum permissible film thickness h_lim [um] by shaft diameter (upper bound of each band, mm) and
# sliding speed (upper bounds of the bands, m/s; the last band is open). Single-sourced (notes, D.1);
# below the first band's lower bound (24 mm) the first row applies.
FILM_LIMIT_SPEEDS = ["1", "3", "10", "30"]
FILM_LIMITS = [
    ("63", "3;4;5;7;10"),
    ("160", "4;6;7;9;12"),
    ("400", "6;7;9;11;14"),
    ("1000", "8;9;11;13;16"),
    ("2500", "10;12;14;16;18"),
]

LUBRICATION_MEANS = [("Oil hole", "O", True), ("Axial groove", "M", False)]

# Permitted closed interval of every edit the calculation reads, keyed by the
# edit's component name. Inputs that end up in a divisor have a positive minimum.
RANGES = [
    ("ShaftDiameterEdit", "1", "500", "d [mm]; divides; the tolerance zones cover 0 to 500 mm"),
    ("BearingLengthEdit", "1", "1000", "l [mm]; divides; l/d up to 2 at the largest diameter"),
    ("ExtLoadEdit", "1", "5e6", "F [N]"),
    ("RevolutionsEdit", "0.1", "5000", "omega [rad/s]; divides"),
    ("RevPerMinEdit", "0.95", "47750", "n [1/min]; holds every speed of RevolutionsEdit (0.955 to 47746 1/min)"),
    ("InputPressureEdit", "0", "1e7", "p0 [Pa], supply pressure above ambient"),
    ("InputTemperatureEdit", "0", "120", "t0 [degC]"),
    ("ExpectedOutputTemperatureEdit", "0", "150", "t [degC]"),
    ("ViscosityEdit", "1e-6", "2e-3", "nu [m^2/s]; divides (through the dynamic viscosity)"),
    ("DensityEdit", "700", "1100", "rho [kg/m^3]; divides"),
    ("OilTempEdit", "0", "150", "t_oil [degC]"),
    ("SecondViscosityEdit", "1e-7", "2e-2", "nu_2 [m^2/s], the oil's viscosity at a second temperature"),
    ("SecondTempEdit", "-20", "200", "t_2 [degC], the second temperature"),
]


def number(x):
    """Shortest plain text of a number: 858.75, 46, 4.6e-5."""
    text = repr(float(x))
    if text.endswith(".0"):
        text = text[:-2]
    return text


def viscosity_text(mm2_per_s):
    """Kinematic viscosity in m^2/s written as mantissa e exponent (46 mm^2/s -> 4.6e-5)."""
    mantissa, exponent = float(mm2_per_s), -6
    while mantissa >= 10:
        mantissa /= 10
        exponent += 1
    return number(round(mantissa, 6)) + "e" + str(exponent)


def read_zones(path):
    zones = {}
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            zones.setdefault(row["zone"], {"type": row["type"], "rows": []})["rows"].append(
                (int(row["over_mm"]), int(row["upto_mm"]), int(row["lower_um"]), int(row["upper_um"])))
    for name, zone in zones.items():
        rows = zone["rows"]
        if rows[0][0] != 0 or rows[-1][1] != 500:
            sys.exit(f"{name}: intervals do not run from 0 to 500 mm")
        for a, b in zip(rows, rows[1:]):
            if a[1] != b[0]:
                sys.exit(f"{name}: gap between {a[1]} and {b[0]} mm")
        for over, upto, lower, upper in rows:
            if not (over < upto and lower < upper):
                sys.exit(f"{name}: bad row {over}-{upto}")
    return zones


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data", "Tarvisco.dax")
    zones = read_zones(os.path.join(HERE, "iso286.csv"))
    lines = []
    w = lines.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w("<!-- Application data of Tarvisco. Generated by tools/datagen/make_dax.py; edit the script, not this file. -->")
    w('<APPLICATION-DATA task="HYDRODYNAMIC-BEARING">')

    w("  <!-- Mineral oils, ISO 3448 viscosity grades VG 10 to 460.")
    w("       viscosity: mid-point kinematic viscosity at 40 degC (ISO 3448 / ASTM D2422, grade = mm^2/s at 40 degC),")
    w("       written in m^2/s.")
    w("       density: assumed typical density of a paraffinic mineral oil of the grade at 15 degC (0.860 to 0.905 g/cm^3,")
    w("       inside the 0.86 to 0.98 band published for mineral oils; no per-grade data sheet values were collected),")
    w(f"       converted to {OIL_TEMP} degC with the calculation's own slope of {DENSITY_SLOPE} kg/(m^3 K).")
    w(f"       temp: {OIL_TEMP} degC, the temperature at which both values hold.")
    w("       viscosity2, temp2: kinematic viscosity at 100 degC for a viscosity index of 95 (ASTM D2270 / ISO 2909,")
    w("       computed), in m^2/s: with viscosity at temp it fixes the oil's viscosity-temperature line")
    w("       (Ubbelohde-Walther, ASTM D341), which the operating temperature follows. -->")
    w("  <oils>")
    for grade, nu40, rho15, nu100 in OILS:
        rho = rho15 - DENSITY_SLOPE * (OIL_TEMP - 15)
        attrs = [("name", f"ISO VG {grade}"), ("viscosity", viscosity_text(nu40)),
                 ("density", number(rho)), ("temp", str(OIL_TEMP)),
                 ("viscosity2", viscosity_text(nu100)), ("temp2", "100")]
        if grade == DEFAULT_OIL:
            attrs.append(("default", "yes"))
        w(f"    <!-- ISO VG {grade}: {nu40} mm^2/s at 40 degC, {nu100} mm^2/s at 100 degC (VI 95), "
          f"{rho15} kg/m^3 at 15 degC -->")
        w("    <oil " + " ".join(f"{k}={quoteattr(v)}" for k, v in attrs) + "/>")
    w("  </oils>")

    w("  <!-- Ways of feeding the oil; the identifier selects the pressure flow chart (O oil hole, M axial groove). -->")
    w("  <lubrication-means>")
    for name, identifier, default in LUBRICATION_MEANS:
        extra = ' default="yes"' if default else ""
        w(f"    <lubrication-mean name={quoteattr(name)} identifier={quoteattr(identifier)}{extra}/>")
    w("  </lubrication-means>")

    w("  <!-- Tolerance zones, ISO 286-2 limit deviations in micrometres for nominal sizes over the first")
    w("       up to and including the second number of each gauge interval (mm). Source: iso286.csv beside")
    w("       the generator, computed by the ISO 286-1 rules from the standard tolerance grades IT5..IT11 and")
    w("       the fundamental deviations, and checked cell by cell against published ISO 286-2, JIS B 0401 and")
    w("       DIN ISO 286-2 tables. c11 changes at the intermediate steps above 30 mm, so it has more")
    w("       intervals. Whole numbers only: the lists are read with the user's decimal separator. -->")
    w("  <tolerances>")
    for kind, names in (("hole", HOLES), ("shaft", SHAFTS)):
        for name in names:
            zone = zones[name]
            if zone["type"] != kind:
                sys.exit(f"{name}: type {zone['type']} in the table, {kind} expected")
            rows = zone["rows"]
            gauge = ";".join(f"{o}-{u}" for o, u, _, _ in rows)
            lower = ";".join(str(lo) for _, _, lo, _ in rows)
            upper = ";".join(str(up) for _, _, _, up in rows)
            extra = ' default="yes"' if name in DEFAULT_ZONES else ""
            w(f'    <zone name="{name}" type="{kind}"{extra}')
            w(f'          gauge="{gauge}"')
            w(f'          lower="{lower}"')
            w(f'          upper="{upper}"/>')
    w("  </tolerances>")

    w("  <!-- Roughness grades N1 to N10 of ISO 1302 (N-grades, 1992 edition): arithmetic mean roughness Ra in")
    w("       micrometres. The name is the Ra number as the report prints it. -->")
    w("  <roughnesses>")
    for grade, ra in ROUGHNESSES:
        extra = ' default="yes"' if ra == DEFAULT_ROUGHNESS else ""
        w(f'    <roughness name="{ra}" value="{ra}"{extra}/> <!-- {grade} -->')
    w("  </roughnesses>")

    w("  <!-- Permitted closed intervals of the numeric inputs, keyed by the component name of the edit. -->")
    w("  <ranges>")
    for field, lo, hi, note in RANGES:
        w(f'    <range field="{field}" min="{lo}" max="{hi}"/> <!-- {note} -->')
    w("  </ranges>")

    w("  <!-- Bearing materials for the operating analysis. p-lim: permissible mean specific load F/(l d) in MPa,")
    w("       the bearing standards' normal value (5 for lead and tin alloys, 7 for the others); p-lim-low-speed:")
    w("       the value they give only in brackets, for special cases such as very low sliding speed, used when")
    w("       the user asks for it (optional). Both recalled, not read from the standard's text: confirm them.")
    w("       t-lim: permissible oil outlet temperature in degC (no standard value reached: the method's own 90 degC;")
    w("       set each material's own here). expansion: linear expansion coefficient of the bearing in 1e-6/K")
    w("       (weak sources; a steel-backed shell expands with its back). Numbers are written with a decimal")
    w("       point. name-czech: the name shown in Czech. A company may put its own values here. -->")
    w("  <materials>")
    for name, czech, plim, plimLow, tlim, alpha, default in MATERIALS:
        extra = ' default="yes"' if default else ""
        w(f"    <material name={quoteattr(name)} name-czech={quoteattr(czech)} p-lim=\"{plim}\""
          f" p-lim-low-speed=\"{plimLow}\" t-lim=\"{tlim}\" expansion=\"{alpha}\"{extra}/>")
    w("  </materials>")

    w("  <!-- Minimum permissible film thickness h_lim in micrometres by shaft diameter and sliding speed, from a")
    w("       single public source of the standard's table. speeds: upper bounds of the speed bands in m/s (the")
    w("       last band is open above); diameter: upper bound of the row's band in mm; below the first row's band")
    w("       (24 mm) the first row applies. -->")
    w(f'  <film-limits speeds="{";".join(FILM_LIMIT_SPEEDS)}">')
    for upto, values in FILM_LIMITS:
        w(f'    <film-limit diameter="{upto}" values="{values}"/>')
    w("  </film-limits>")
    w("</APPLICATION-DATA>")

    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
