#!/usr/bin/python3
"""Builds slav47.ttf and slav49.ttf, the two fonts the calculator registers at start-up.

    slav47.ttf  family "Slav47"  the old alphabet of the name field
    slav49.ttf  family "Slav49"  the Church Slavonic numeral letters of the numeral window

Both are cut from OFL-licensed fonts shipped by Debian; nothing is drawn by hand:

    slav47  <- fonts-oldstandard     /usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf
               (Old Standard TT 2.2, Alexey Kryukov, SIL OFL 1.1)
    slav49  <- fonts-triod-postnaja  /usr/share/fonts/truetype/triod-postnaja/TriodPostnaja.ttf
               (Triod Postnaja, Daniel Johnson, SIL OFL 1.1)

The program keeps its old letters under ordinary keyboard code points (Latin capitals in the
name alphabet, Latin and Cyrillic capitals in the numeral line), so each font copies the outline
of the proper old letter into the slot of its stand-in. README.md beside this file lists the
whole mapping; keep the two in step.

Run by hand (the build only uses the generated .ttf files, which are committed):

    apt-get install fonts-oldstandard fonts-triod-postnaja python3-fontforge
    /usr/bin/python3 resources/fonts/make-fonts.py          # from the repository root

It writes both fonts next to this script. The output is reproducible: time stamps come from
SOURCE_DATE_EPOCH (fixed below unless already set).
"""

import os
import sys
import tempfile

os.environ.setdefault("SOURCE_DATE_EPOCH", "1700000000")

import fontforge  # noqa: E402  (must see SOURCE_DATE_EPOCH first)

HERE = os.path.dirname(os.path.abspath(__file__))

OLD_STANDARD = "/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf"
TRIOD = "/usr/share/fonts/truetype/triod-postnaja/TriodPostnaja.ttf"

# Characters every font keeps from its source so that whatever is typed or shown still has a glyph.
ASCII = range(0x20, 0x7F)
EXTRA_PUNCTUATION = [0x00A0, 0x00AB, 0x00BB, 0x00B7, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                     0x201D, 0x201E, 0x2026, 0x2116]
CYRILLIC = range(0x0400, 0x0460)          # modern letters, upper and lower case
CYRILLIC_HISTORIC = range(0x0460, 0x048A)  # old letters, titlo and the other combining signs
CYRILLIC_EXT_B = range(0xA640, 0xA6A0)     # old letter variants (uk, iota, reversed dze, ...)

# Name alphabet: Latin capital -> old letter it stands for (the letter's name in the name table).
SLAV47_MAP = {
    "S": ("\u0405", "Дзело", "Ѕ dze"),
    "G": ("\u0472", "Фита", "Ѳ fita"),
    "M": ("\u0462", "Ять", "Ѣ yat"),
    "U": ("\u0460", "Омъ", "Ѡ omega"),
    "N": ("\u0474", "Ижица", "Ѵ izhitsa"),
    "I": ("\u0406", "Ижеи", "І decimal i"),
    "K": ("\u046E", "Кси", "Ѯ ksi"),
    "E": ("\u0404", "Есмъ", "Є wide est"),
    "J": ("\u0407", "Инить", "Ї i with two dots"),
    "L": ("\uA646", "Ижа", "Ꙇ iota"),
    "B": ("\u0466", "Енъ", "Ѧ little yus"),
    "D": ("\u0464", "Ёта", "Ѥ iotified e"),
    "Q": ("\uA644", "Слово", "Ꙅ reversed dze"),
    "R": ("\u03A3", "Сиг", "Σ sigma"),
}

# Numeral line: stand-in -> lower-case Church Slavonic numeral letter (value).
SLAV49_MAP = {
    "\u0410": ("\u0430", 1), "\u0412": ("\u0432", 2), "\u0413": ("\u0433", 3),
    "\u0414": ("\u0434", 4), "\u0415": ("\u0454", 5), "S": ("\u0455", 6),
    "Z": ("\u0437", 7), "\u0418": ("\u0438", 8), "G": ("\u0473", 9),
    "I": ("\u0456", 10), "\u041A": ("\u043A", 20), "\u041B": ("\u043B", 30),
    "\u041C": ("\u043C", 40), "\u041D": ("\u043D", 50), "K": ("\u046F", 60),
    "\u041E": ("\u047B", 70), "\u041F": ("\u043F", 80), "Y": ("\u0447", 90),
    "\u0420": ("\u0440", 100), "\u0421": ("\u0441", 200), "\u0422": ("\u0442", 300),
    "\u0423": ("\uA64B", 400), "\u0424": ("\u0444", 500), "\u0425": ("\u0445", 600),
    "P": ("\u0471", 700), "W": ("\u047F", 800), "\u0426": ("\u0446", 900),
    # The sign that closes the count of 10^9 keeps the look of its letter, in the old form
    # yery with back yer, so the line still reads as the program writes it.
    "\u042B": ("\uA651", None),
}

# Room on each side of a numeral-line letter, in font units (of 1024 to the em; about 3.5 pixels
# in the numeral window): the marks of the large positions are drawn a few pixels into the
# letter's advance and must never touch its ink.
NUMERAL_SIDE_BEARING = 120

OFL_URL = "https://openfontlicense.org"
GENERATE_FLAGS = ("opentype", "omit-instructions", "no-FFTM-table")


def load(path, package):
    if not os.path.exists(path):
        sys.exit(f"make-fonts: {path} is missing; install the Debian package {package}")
    font = fontforge.open(path)
    # Composite glyphs would lose their parts when the font is cut down or a glyph is moved.
    for glyph in font.glyphs():
        glyph.unlinkRef()
    # Kerning and substitutions of the source describe its own letters, not the moved ones.
    for lookup in font.gsub_lookups + font.gpos_lookups:
        font.removeLookup(lookup)
    return drop_feature_names(font)


def drop_feature_names(font):
    # FontForge keeps the names of the source's stylistic sets after their lookups are gone and
    # writes them as stray name records; its Python API cannot reach them, its SFD text can.
    with tempfile.TemporaryDirectory() as tmp:
        sfd = os.path.join(tmp, "font.sfd")
        font.save(sfd)
        font.close()
        with open(sfd, encoding="utf-8") as f:
            lines = [line for line in f if not line.startswith("OtfFeatName:")]
        with open(sfd, "w", encoding="utf-8") as f:
            f.writelines(lines)
        return fontforge.open(sfd)


def copy_glyph(font, source_cp, target_cp):
    font.selection.select(("unicode",), source_cp)
    font.copy()
    font.selection.select(("unicode",), target_cp)
    font.paste()
    glyph = font[target_cp]
    glyph.unicode = target_cp
    glyph.altuni = None


def keep_only(font, codepoints):
    wanted = set(codepoints)
    for glyph in list(font.glyphs()):
        if glyph.glyphname == ".notdef":
            continue
        uses = {glyph.unicode} | {alt[0] for alt in (glyph.altuni or ())}
        if not uses & wanted:
            font.removeGlyph(glyph)


def rename(font, family, source_note, copyright_note, version):
    font.fontname = family + "-Regular"
    font.familyname = family
    font.fullname = family
    font.weight = "Regular"
    font.version = version
    font.copyright = copyright_note
    license_text = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
                    "The licence text is in OFL.txt beside the font.")
    font.sfnt_names = (
        ("English (US)", "Copyright", copyright_note),
        ("English (US)", "Family", family),
        ("English (US)", "SubFamily", "Regular"),
        ("English (US)", "UniqueID", f"{family} {version}"),
        ("English (US)", "Fullname", family),
        ("English (US)", "Version", f"Version {version}"),
        ("English (US)", "PostScriptName", family + "-Regular"),
        ("English (US)", "Descriptor", source_note),
        ("English (US)", "License", license_text),
        ("English (US)", "License URL", OFL_URL),
    )
    font.os2_vendor = "RVLS"
    # Latin 1 (bit 0) and Cyrillic 1251 (bit 2): the name edit asks for the Russian character set.
    font.os2_codepages = (0b101, 0)
    for attr in ("fpgm", "prep", "cvt "):
        font.setTableData(attr, None)
    for glyph in font.glyphs():
        glyph.ttinstrs = b""


def verify(font, required, family):
    missing = [f"U+{cp:04X}" for cp in required if cp not in font]
    if missing:
        sys.exit(f"make-fonts: {family} lacks {', '.join(missing)}")
    empty = [f"U+{cp:04X}" for cp in required
             if cp != 0x20 and cp != 0xA0 and font[cp].foreground.isEmpty()]
    if empty:
        sys.exit(f"make-fonts: {family} has empty glyphs for {', '.join(empty)}")


def make_slav47():
    font = load(OLD_STANDARD, "fonts-oldstandard")
    keep = (list(ASCII) + EXTRA_PUNCTUATION + list(CYRILLIC) + list(CYRILLIC_HISTORIC)
            + list(CYRILLIC_EXT_B))
    for stand_in, (old, _name, _label) in SLAV47_MAP.items():
        copy_glyph(font, ord(old), ord(stand_in))
    keep_only(font, keep)
    rename(font, "Slav47",
           "Old alphabet of the name field, cut from Old Standard TT 2.2 (Debian fonts-oldstandard)",
           "Copyright (c) 2006-2011 Alexey Kryukov (Old Standard TT), SIL Open Font License 1.1. "
           "Modified version: glyph subset and old letters placed on Latin capitals for the "
           "Rovalesh calculator.",
           "1.0")
    required = ([ord(c) for c in SLAV47_MAP] + list(range(0x0410, 0x0430)) + [0x0401]
                + list(range(0x0430, 0x0450)) + [0x0451] + list(range(0x30, 0x3A))
                + [ord(c) for c in " .,-:;!?()\"'"])
    verify(font, required, "Slav47")
    out = os.path.join(HERE, "slav47.ttf")
    font.generate(out, flags=GENERATE_FLAGS)
    font.close()
    return out


def give_side_bearings(font, codepoints, least):
    for cp in codepoints:
        glyph = font[cp]
        if glyph.left_side_bearing < least:
            glyph.left_side_bearing = least
        if glyph.right_side_bearing < least:
            glyph.right_side_bearing = least


def make_slav49():
    font = load(TRIOD, "fonts-triod-postnaja")
    keep = (list(ASCII) + EXTRA_PUNCTUATION + list(CYRILLIC) + list(CYRILLIC_HISTORIC)
            + list(CYRILLIC_EXT_B))
    for stand_in, (letter, _value) in SLAV49_MAP.items():
        copy_glyph(font, ord(letter), ord(stand_in))
    give_side_bearings(font, [ord(c) for c in SLAV49_MAP], NUMERAL_SIDE_BEARING)
    keep_only(font, keep)
    rename(font, "Slav49",
           "Church Slavonic numeral letters, cut from Triod Postnaja (Debian fonts-triod-postnaja)",
           "Copyright (c) 2010, 2011, 2013 Daniel Johnson (Triod Postnaja), SIL Open Font "
           "License 1.1. Modified version: glyph subset and numeral letters placed on the "
           "characters of the Rovalesh calculator's numeral line.",
           "1.0")
    # The reading lines show "letter - " in this font, so space and hyphen matter too.
    required = ([ord(c) for c in SLAV49_MAP] + [0x20, 0x2D] + list(range(0x30, 0x3A))
                + [0x0483])
    verify(font, required, "Slav49")
    out = os.path.join(HERE, "slav49.ttf")
    font.generate(out, flags=GENERATE_FLAGS)
    font.close()
    return out


def main():
    for path in (make_slav47(), make_slav49()):
        print("make-fonts: wrote", path)


if __name__ == "__main__":
    main()
