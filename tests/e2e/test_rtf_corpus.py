"""RTF files from other readers' test suites (rtf_corpus/, SOURCES.md names them), each read by
the pane and by LibreOffice: the pane reads each without a crash, a hang or memory beyond a few
times the file, and its words are LibreOffice's, but for the differences classified below; and
what the pane saves keeps every word of the original, as LibreOffice reads both.

Usage: test_rtf_corpus.py READER CORPUS, READER being the build's rtf_corpus_reader."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

# Differences from LibreOffice's text, by file. "kept": the pane does it otherwise on purpose;
# "theirs": LibreOffice's reading is the odd one; "ours": a fault of the pane's, left for now.
NOTE_INLINE = "kept: a footnote's text shows after its mark (LibreOffice's text leaves notes out)"
LIST_LABEL = "kept: the label that \\listtext gives (LibreOffice numbers the list by its own definition)"
NO_LABEL = "kept: a list paragraph without a \\listtext label shows none (LibreOffice draws its list's)"
UPR_BOTH = "theirs: LibreOffice shows both an \\upr's 8-bit text and its \\ud Unicode twin"
DIFFERENCES = {
    "RtfPipe/RtfPipe.Tests__Files__Issue50-2.rtf":
        ("theirs", "a broken file ('{*' without its backslash): LibreOffice shows the stars and hides what follows"),
    "RtfPipe/RtfPipe.Tests__Files__Test01.rtf": ("theirs", UPR_BOTH),
    "rtf2latex2e/test__RtfInterpreterTest_2.rtf": ("theirs", UPR_BOTH),
    "rtf2latex2e/test__RtfInterpreterTest_20.rtf": ("theirs", UPR_BOTH),
    "RtfPipe/RtfPipe.Tests__Files__phprtflite__footnotes.rtf": ("kept", NOTE_INLINE),
    "RtfPipe/RtfPipe.Tests__Files__rtf2xml__inline_mix.rtf": ("kept", NOTE_INLINE),
    "RtfPipe/RtfPipe.Tests__Files__rtf2xml__noteref.rtf": ("kept", NOTE_INLINE),
    "pandoc/test__rtf__footnote.rtf": ("kept", NOTE_INLINE),
    "rtf.js/test__rtf-test-files__sample__source.rtf": ("kept", NOTE_INLINE),
    "rtf2latex2e/test__table.rtf": ("kept", NOTE_INLINE),
    "RtfPipe/RtfPipe.Tests__Files__phprtflite__formfields.rtf":
        ("theirs", "LibreOffice leaves out a drop-down form field's result"),
    "RtfPipe/RtfPipe.Tests__Files__phprtflite__lists.rtf":
        ("theirs", "LibreOffice draws a bullet where an old-style list's label says 'a.', 'c.1.'"),
    "RtfPipe/RtfPipe.Tests__Files__rtf2xml__complex_list_diff_styles.rtf": ("kept", LIST_LABEL),
    "RtfPipe/RtfPipe.Tests__Files__rtf2xml__outline_list.rtf": ("kept", LIST_LABEL),
    "pandoc/test__rtf__list_legacy.rtf": ("kept", LIST_LABEL),
    "pandoc/test__writer.rtf": ("kept", LIST_LABEL),
    "striprtf/tests__rtf__issue_63.rtf": ("kept", LIST_LABEL),
    "pandoc/test__rtf__list_multiparagraph.rtf": ("kept", NO_LABEL),
    "rtfparserkit/src__test__resources__com__rtfparserkit__parser__standard__data__test10001Encoding.rtf":
        ("kept", NO_LABEL),
    "RtfPipe/RtfPipe.Tests__Files__rtf2xml__fields_simple_format_switch.rtf":
        ("theirs", "LibreOffice computes fields again (file name, properties) instead of showing their results"),
    "pandoc/test__rtf__table_nested_malformed_itap.rtf":
        ("theirs", "LibreOffice shows nothing of a file whose nested table's \\itap is malformed"),
    "pandoc/test__rtf__table_simple.rtf": ("theirs", "LibreOffice drops the cells beyond a row's one \\cellx"),
    "rtf2latex2e/test__twoEqn.rtf": ("theirs", "LibreOffice shows a field's instruction where its result is an equation"),
    "rtfparserkit/src__test__resources__com__rtfparserkit__parser__standard__data__testJapaneseUtf8Encoding.rtf":
        ("theirs", "LibreOffice reads text of \\ansicpg65001 (UTF-8) as Windows-1252"),
    "rtf2latex2e/test__test.rtf":
        ("ours", "SYMBOL fields with an empty result show nothing; LibreOffice draws the symbol the instruction names"),
}

# What LibreOffice cannot load at all: nothing to compare.
UNREADABLE_BY_LIBREOFFICE = "LibreOffice cannot load it"

# Goals: the share of files whose words are LibreOffice's, among those with no kept or
# LibreOffice's own difference; the share of files whose save keeps every word.
EQUAL_GOAL = 0.95
RESAVE_GOAL = 0.97
# A read may rise to this many times the file above what the process held, and this much more
# (the allocator's and the document's fixed costs).
MEMORY_TIMES = 4
MEMORY_ALLOWANCE = 4 << 20
# A read of these files takes milliseconds; this is a hang.
SLOWEST_READ_SECONDS = 1.0


BULLETS = set("\u2022\u25cf\u25aa\u25ab\u25e6\u25cb\u25a0\u25a1\u2043\u2023\u2219\u25c6\u25c7\u27a2\u2713\u2756\u00b7\u2013-o\u00a7")


def words(text):
    """The words of a text, after the normalisations that make two readings comparable."""
    text = text.lstrip("\ufeff")
    # Symbol fonts' characters, which LibreOffice gives as their private-use code points
    # (U+F020-U+F0FF) and the pane as the Windows-1252 character of the same byte.
    text = "".join(chr(ord(c) - 0xF000) if 0xF020 <= ord(c) <= 0xF0FF else c for c in text)
    # Every kind of space and line end separates words alike: LibreOffice writes U+2006 pairs
    # around fields, the pane a line separator for a line break.
    found = re.split(r"[\s\u2006\u2028\u2029\u00a0\u200b]+", unicodedata.normalize("NFC", text))
    # A list's bullet is one glyph or another: LibreOffice draws the list's own, the pane the
    # one its label gives.
    return ["\u2022" if w in BULLETS else w for w in found if w]


def libreoffice_texts(files, outdir):
    """LibreOffice's text of each file, or None for those it cannot load. One batch call for all
    (each costs seconds); a batch that stops short is taken up again after the file it stopped at."""
    profile = tempfile.mkdtemp(prefix="lo-profile-")
    try:
        left = list(files)
        while left:
            subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to",
                            "txt:Text (encoded):UTF8", "--outdir", outdir] + left,
                           capture_output=True, timeout=150)
            done = [f for f in left if os.path.exists(converted(f, outdir))]
            if not done:
                left = left[1:]   # it stops at this one
            else:
                last = max(left.index(f) for f in done)
                left = [f for f in left[last + 1:] if f not in done]
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    texts = {}
    for f in files:
        path = converted(f, outdir)
        texts[f] = open(path, encoding="utf-8", errors="replace").read() if os.path.exists(path) else None
    return texts


def converted(f, outdir):
    return os.path.join(outdir, os.path.splitext(os.path.basename(f))[0] + ".txt")


def first_difference(a, b):
    n = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"at word {n}: pane {a[max(n - 2, 0):n + 4]} / LibreOffice {b[max(n - 2, 0):n + 4]}"


def missing_words(original, saved):
    """The words of `original` that `saved` lacks, counted."""
    left = {}
    for w in saved:
        left[w] = left.get(w, 0) + 1
    missing = []
    for w in original:
        if left.get(w, 0) > 0:
            left[w] -= 1
        else:
            missing.append(w)
    return missing


def main():
    reader, corpus = sys.argv[1], sys.argv[2]
    names = sorted(os.path.relpath(os.path.join(d, f), corpus)
                   for d, _, fs in os.walk(corpus) for f in fs if f.lower().endswith(".rtf"))
    work = tempfile.mkdtemp(prefix="rtf-corpus-")
    try:
        pane_dir, lo_in, lo_out = (os.path.join(work, d) for d in ("pane", "in", "out"))
        for d in (pane_dir, lo_in, lo_out):
            os.makedirs(d)
        run = subprocess.run([reader, pane_dir] + [os.path.join(corpus, n) for n in names],
                             capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            print(f"FAIL: the reader stopped ({run.returncode}): {run.stderr}")
            return 1
        stats = [tuple(int(x) for x in line.split("\t")) for line in run.stdout.splitlines()]
        failures = []
        if len(stats) != len(names):
            failures.append(f"the reader read {len(stats)} files of {len(names)}")
        for name, (size, micros, peak) in zip(names, stats):
            if micros > SLOWEST_READ_SECONDS * 1e6:
                failures.append(f"{name}: read in {micros / 1e6:.2f} s")
            if peak > MEMORY_TIMES * size + MEMORY_ALLOWANCE:
                failures.append(f"{name}: {peak} bytes at the peak for a file of {size}")
        originals, saves = [], []
        for i, name in enumerate(names):
            originals.append(os.path.join(lo_in, f"o{i}.rtf"))
            shutil.copyfile(os.path.join(corpus, name), originals[-1])
            saves.append(os.path.join(lo_in, f"s{i}.rtf"))
            shutil.copyfile(os.path.join(pane_dir, f"{i}.rtf"), saves[-1])
        lo = libreoffice_texts(originals + saves, lo_out)

        equal = compared = resaved = resave_compared = resaved_any = 0
        table = []
        for i, name in enumerate(names):
            ours = words(open(os.path.join(pane_dir, f"{i}.txt"), encoding="utf-8").read())
            theirs_text = lo[originals[i]]
            if theirs_text is None:
                table.append((name, "theirs", UNREADABLE_BY_LIBREOFFICE))
                continue
            theirs = words(theirs_text)
            known = DIFFERENCES.get(name)
            if ours == theirs:
                if known:
                    failures.append(f"{name}: classified ({known[1]}) but now the same")
                if not known or known[0] == "ours":
                    equal += 1
                    compared += 1
            elif known:
                table.append((name, known[0], known[1]))
                if known[0] == "ours":
                    compared += 1
            else:
                compared += 1
                table.append((name, "unclassified", first_difference(ours, theirs)))
            lost = missing_words(theirs, words(lo[saves[i]] or ""))
            resaved_any += not lost
            if known and known[0] == "theirs":
                continue   # LibreOffice's reading of the original is not the reference
            resave_compared += 1
            if not lost:
                resaved += 1
            else:
                table.append((name, "re-save", f"loses {lost[:8]}{' ...' if len(lost) > 8 else ''}"))

        for row in table:
            print("\t".join(row))
        unreadable = sum(1 for r in table if r[2] == UNREADABLE_BY_LIBREOFFICE)
        share = equal / compared if compared else 1
        resave_share = resaved / resave_compared if resave_compared else 1
        print(f"files {len(names)}; LibreOffice reads {len(names) - unreadable}")
        print(f"word sequences equal: {equal} of {compared} ({share:.1%}) where no kept or LibreOffice's own "
              f"difference ({equal} of {len(names) - unreadable}, {equal / (len(names) - unreadable):.1%}, of all it reads); "
              f"re-save keeps every word: {resaved} of {resave_compared} ({resave_share:.1%}) where LibreOffice's reading "
              f"is not its own ({resaved_any} of {len(names) - unreadable} of all it reads)")
        slowest = max(stats, key=lambda s: s[1])
        print(f"slowest read {slowest[1] / 1000:.1f} ms; highest peak "
              f"{max(s[2] for s in stats)} bytes; largest peak per file byte "
              f"{max(s[2] / s[0] for s in stats if s[0] >= 65536):.2f} (files of 64 kB and more)")
        if share < EQUAL_GOAL:
            failures.append(f"word sequences equal in {share:.1%} of the files, below {EQUAL_GOAL:.0%}")
        if resave_share < RESAVE_GOAL:
            failures.append(f"re-saves keep every word in {resave_share:.1%}, below {RESAVE_GOAL:.0%}")
        unclassified = [r for r in table if r[1] == "unclassified"]
        if unclassified:
            failures.append(f"{len(unclassified)} differences unclassified")
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
