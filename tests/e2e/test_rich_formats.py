"""Files of other programs keep their formats through the pane: a file made by LibreOffice or
pandoc, loaded with Ctrl+L and saved again with Ctrl+E, reads in LibreOffice paragraph by
paragraph as the original does: alignment, indents, spacing, tab stops, bullets, and the
character formats of each run."""

import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import harness
from harness import RESULTS_FILE, expect

# Every format the pane keeps, as a person would write it in HTML for a word processor.
SAMPLE_HTML = """<html><head><meta charset="utf-8"></head><body>
<p style="text-align:left">Aligné à gauche : 2 3 5 7 11</p>
<p style="text-align:center">Centré : 13 17 19</p>
<p style="text-align:right">À droite : 23 29 31</p>
<p style="text-align:justify">Justifié : 37 41 43 47 53 59 61 67 71 73 79 83 89 97 101 103 107 109 113 127 131 137
139 149 151 157 163 167 173 179 181 191 193 197 199 211 223 227 229 233 239 241 251 257 263 269 271 277 281 283 293</p>
<p style="margin-left:2cm">Retrait gauche de 2 cm : 307 311 313</p>
<p style="text-indent:1cm; margin-right:3cm">Première ligne 1 cm, droite 3 cm : 317 331 337 347 349 353 359 367
373 379 383 389 397 401 409 419 421 431 433 439 443 449 457 461</p>
<p>Texte <s>barré</s>, x<sup>2</sup> et H<sub>2</sub>O, <span style="background:yellow">surligné</span>,
<b>gras</b> <i>italique</i> <u>souligné</u> <span style="color:#c00000">rouge</span></p>
<ul><li>premier point</li><li>second point</li></ul>
<table border="1"><tr><td>Col A</td><td>Col B</td></tr><tr><td>a1</td><td>b1</td></tr></table>
</body></html>
"""

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
PARAGRAPH_PROPERTIES = ["fo:text-align", "fo:margin-left", "fo:margin-right", "fo:text-indent",
                        "fo:margin-top", "fo:margin-bottom"]
TEXT_PROPERTIES = ["fo:font-weight", "fo:font-style", "style:text-underline-style",
                   "style:text-line-through-style", "style:text-position", "fo:background-color", "fo:color"]


def qualified(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def libreoffice(workdir, source, target_format):
    """LibreOffice's reading of a file, converted to `target_format`, in a profile of its own."""
    profile = "file://" + os.path.join(workdir, "lo-profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to",
                    target_format, "--outdir", workdir, source],
                   check=True, capture_output=True, timeout=120)
    return os.path.join(workdir, os.path.splitext(os.path.basename(source))[0] + "." + target_format.split(":")[0])


class Styles:
    """The properties a style gives, its parents' included."""

    def __init__(self, root):
        self.styles = {}
        for element in root.iter(qualified("style:style")):
            self.styles[(element.get(qualified("style:family")), element.get(qualified("style:name")))] = element

    def properties(self, family, name, kind, names):
        found = {}
        while name:
            style = self.styles.get((family, name))
            if style is None:
                break
            for properties in style.findall(qualified(f"style:{kind}")):
                for key in names:
                    value = properties.get(qualified(key))
                    if value is not None and key not in found:
                        found[key] = value
            if kind == "paragraph-properties":
                tabs = style.find(f"{qualified('style:paragraph-properties')}/{qualified('style:tab-stops')}")
                if tabs is not None and "tabs" not in found:
                    found["tabs"] = tuple((round(length_cm(tab.get(qualified("style:position"))), 1),
                                           tab.get(qualified("style:type"), "left"))
                                          for tab in tabs.findall(qualified("style:tab-stop")))
            name = style.get(qualified("style:parent-style-name"))
        return found


def length_cm(value):
    number, unit = re.fullmatch(r"(-?[\d.]+)([a-z]*)", value).groups()
    return float(number) * {"cm": 1, "mm": 0.1, "in": 2.54, "pt": 2.54 / 72, "": 1}[unit]


def normalised(properties):
    result = {}
    for key, value in properties.items():
        if key.startswith("fo:margin") or key == "fo:text-indent":
            value = round(length_cm(value), 1)
            if value == 0:
                continue
        elif key == "fo:text-align":
            value = {"start": "left", "end": "right"}.get(value, value)
            if value == "left":
                continue
        elif key == "style:text-position":
            value = "super" if not value.startswith("-") and not value.startswith("sub") else "sub"
        elif key in ("fo:font-weight", "fo:font-style") and value == "normal":
            continue
        elif key.endswith("style") and value == "none":
            continue
        elif key == "fo:background-color" and value == "transparent":
            continue
        result[key] = value
    return result


def runs_of(element, styles, inherited, runs):
    """The runs of a paragraph: its text with the character formats each piece has."""
    def add(text, properties):
        if not text:
            return
        if runs and runs[-1][1] == properties:
            runs[-1] = (runs[-1][0] + text, properties)
        else:
            runs.append((text, properties))

    add(element.text or "", inherited)
    for child in element:
        if child.tag == qualified("text:span"):
            own = styles.properties("text", child.get(qualified("text:style-name")), "text-properties", TEXT_PROPERTIES)
            runs_of(child, styles, {**inherited, **normalised(own)}, runs)
        elif child.tag == qualified("text:tab"):
            add("\t", inherited)
        elif child.tag == qualified("text:s"):
            add(" " * int(child.get(qualified("text:c"), "1")), inherited)
        elif child.tag == qualified("text:line-break"):
            add("\n", inherited)
        add(child.tail or "", inherited)


def paragraphs_of(fodt):
    """Each paragraph as LibreOffice reads it: text, paragraph format, runs; a table's row as one
    paragraph of its cells' texts between tabs; an item of a list marked as bulleted."""
    root = ElementTree.parse(fodt).getroot()
    styles = Styles(root)
    body = root.find(f"{qualified('office:body')}/{qualified('office:text')}")
    found = []

    def visit(element, in_list):
        for child in element:
            if child.tag in (qualified("text:p"), qualified("text:h")):
                name = child.get(qualified("text:style-name"))
                paragraph = normalised(styles.properties("paragraph", name, "paragraph-properties", PARAGRAPH_PROPERTIES))
                paragraph.update({"tabs": styles.properties("paragraph", name, "paragraph-properties", []).get("tabs", ())})
                base = normalised(styles.properties("paragraph", name, "text-properties", TEXT_PROPERTIES))
                runs = []
                runs_of(child, styles, base, runs)
                text = "".join(text for text, _ in runs)
                # A stop at the indent of a hanging first line is one LibreOffice adds or drops
                # as the file's order of words goes; the line stands the same either way.
                if paragraph.get("fo:text-indent", 0) < 0:
                    paragraph["tabs"] = tuple(tab for tab in paragraph["tabs"]
                                              if tab != (paragraph.get("fo:margin-left", 0), "left"))
                if in_list:
                    paragraph["bullet"] = True
                runs = [(text, properties) for text, properties in runs if text.strip() or properties]
                if text.strip():
                    found.append({"text": text.replace("\u00a0", " "), "paragraph": paragraph, "runs": runs})
            elif child.tag == qualified("text:list"):
                visit(child, True)
            elif child.tag == qualified("text:list-item"):
                visit(child, in_list)
            elif child.tag == qualified("table:table"):
                for row in child.iter(qualified("table:table-row")):
                    cells = ["".join(cell.itertext()) for cell in row.findall(qualified("table:table-cell"))]
                    found.append({"text": "\t".join(cells), "paragraph": {"row": True}, "runs": []})
            else:
                visit(child, in_list)

    visit(body, False)
    return found


def compare(original, resaved, set_after_text=()):
    """`set_after_text` names (paragraph text, property) pairs that the original sets after the
    paragraph's text: LibreOffice reads such a word as nothing, a rich edit (and the pane) as the
    paragraph's, so that the re-save states it where LibreOffice sees it."""
    expect(len(original) == len(resaved),
           f"{len(original)} paragraphs in the original, {len(resaved)} in the re-save:\n"
           + "\n".join(p["text"] for p in original) + "\n---\n" + "\n".join(p["text"] for p in resaved))
    for before, after in zip(original, resaved):
        expect(before["text"].split() == after["text"].split(), f"text {before['text']!r} became {after['text']!r}")
        if before["paragraph"].get("row") or after["paragraph"].get("row"):
            continue
        for text, key in set_after_text:
            if before["text"] == text:
                before["paragraph"].pop(key, None)
                after["paragraph"].pop(key, None)
        expect(before["paragraph"] == after["paragraph"],
               f"paragraph {before['text'][:30]!r}: {before['paragraph']} became {after['paragraph']}")
        expect(before["runs"] == after["runs"], f"runs {before['runs']} became {after['runs']}")


# What a screen reader hears of the sample's formats, by AT-SPI's names, through Qt's bridge
# (which passes on alignment and the character formats below, and drops indents and strike).
READ_ALOUD = [
    ("Centré", {"justification": "center"}),
    ("À droite", {"justification": "right"}),
    ("Justifié", {"justification": "fill"}),
    ("Aligné", {"justification": "left"}),
    ("gras", {"weight": "bold"}),
    ("italique", {"style": "italic"}),
    ("souligné", {"underline": "single"}),
    ("rouge", {"fg-color": "192,0,0"}),
    ("surligné", {"bg-color": "255,255,0"}),
    ("x2", {}),
    ("2 et", {"vertical-align": "super"}),
    ("2O", {"vertical-align": "sub"}),
]


def read_aloud(session):
    """The formats of LibreOffice's file as a screen reader reads them in the pane."""
    text = session.list_pane.text
    for needle, expected in READ_ALOUD:
        attributes, _, _ = session.list_pane.attributes(text.index(needle))
        expect("family-name" in attributes and float(attributes.get("size", 0)) > 0,
               f"{needle!r} is read without its font: {attributes}")
        for name, value in expected.items():
            expect(attributes.get(name) == value, f"{needle!r} is read with {name} {attributes.get(name)!r}, not {value!r}")


def round_trip(session, make_original, set_after_text=(), check_loaded=lambda session: None):
    """The original made by another program, loaded, saved again, and both read by LibreOffice."""
    workdir = session.path("")
    original = make_original(workdir)
    shutil.copy(original, session.path(RESULTS_FILE))
    session.focus_window()
    session.key("ctrl+l")
    harness.wait_for(lambda: "Col A" in session.list_pane.text, "the file in the pane")
    check_loaded(session)
    resaved = session.path("resaved.rtf")
    os.remove(session.path(RESULTS_FILE))
    session.key("ctrl+e")
    harness.wait_for(lambda: os.path.exists(session.path(RESULTS_FILE)), "the saved file")
    harness.wait_for(lambda: open(session.path(RESULTS_FILE), "rb").read().rstrip().endswith(b"}"), "the whole file")
    shutil.copy(session.path(RESULTS_FILE), resaved)
    compare(paragraphs_of(libreoffice(workdir, original, "fodt")), paragraphs_of(libreoffice(workdir, resaved, "fodt")),
            set_after_text)


def sample_html(workdir):
    path = os.path.join(workdir, "sample.html")
    with open(path, "w", encoding="utf-8") as file:
        file.write(SAMPLE_HTML)
    return path


def made_by_libreoffice(workdir):
    return libreoffice(workdir, sample_html(workdir), "rtf:Rich Text Format")


def made_by_pandoc(workdir):
    path = os.path.join(workdir, "pandoc.rtf")
    subprocess.run(["pandoc", "-s", "-f", "html", "-t", "rtf", "-o", path, sample_html(workdir)], check=True, timeout=60)
    return path


def libreoffice_round_trip(session):
    round_trip(session, made_by_libreoffice, check_loaded=read_aloud)


def pandoc_round_trip(session):
    # pandoc ends its list's last item with "second point\\sa180\\par".
    round_trip(session, made_by_pandoc, {("\u2022\tsecond point", "fo:margin-bottom")})


if __name__ == "__main__":
    harness.run_scenarios({
        "libreoffice_round_trip": libreoffice_round_trip,
        "pandoc_round_trip": pandoc_round_trip,
    })
