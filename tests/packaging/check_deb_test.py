#!/usr/bin/env python3
"""scripts/check-deb on small packages made from this tree's documents, each with one fault.

Usage: check_deb_test.py VERSION (the project's version, which the changelog must name)
"""

import gzip
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
CHECK = TOP / "scripts" / "check-deb"
VERSION = sys.argv.pop(1) if len(sys.argv) > 1 else ""
DOC = "usr/share/doc/sektorwerk"


def changelog_text():
    return (TOP / "cmake" / "debian" / "changelog").read_text(encoding="utf-8")


def maintainer():
    """Who made the changelog's newest entry, as its last line names them."""
    found = re.search(r"^ -- (.*>)  ", changelog_text(), re.MULTILINE)
    return found.group(1) if found else ""


def gzipped(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    with gzip.GzipFile(path, "wb", mtime=0) as out:
        out.write(text.encode("utf-8"))


def drop_line(text, pattern):
    return "".join(line for line in text.splitlines(True) if not re.match(pattern, line))


# what is changed in the package made from the tree (None: nothing), what the check must say
CASES = [
    (None, None),
    ("readme", "not this tree's README"),
    ("no copyright", "should hold README.md.gz, changelog.gz and copyright"),
    ("extra doc", "should hold README.md.gz, changelog.gz and copyright"),
    ("older changelog", "not the package's version"),
    ("changelog by another", "not the package's maintainer"),
    ("no format line", "machine-readable format"),
    ("files without licence", "no Copyright or no License"),
    ("licence without text", "has no text"),
    ("no manual page", "no manual page for sektorwerk-cli"),
]


def make_package(folder, fault):
    root = folder / "root"
    doc = root / DOC
    readme = (TOP / "README.md").read_text(encoding="utf-8")
    gzipped(doc / "README.md.gz", readme + ("\nmore\n" if fault == "readme" else ""))
    changelog = changelog_text()
    if fault == "older changelog":
        changelog = re.sub(r"^sektorwerk \([^)]*\)", "sektorwerk (0.9)", changelog)
    if fault == "changelog by another":
        changelog = re.sub(r"^ -- .*>  ", " -- Jemand <jemand@example.org>  ", changelog,
                           flags=re.MULTILINE)
    gzipped(doc / "changelog.gz", changelog)
    copyright_text = (TOP / "cmake" / "debian" / "copyright").read_text(encoding="utf-8")
    if fault == "no format line":
        copyright_text = drop_line(copyright_text, r"^Format:")
    if fault == "files without licence":
        copyright_text = drop_line(copyright_text, r"^License: no-licence-yet")
    if fault == "licence without text":
        # The stand-alone paragraph of the Expat licence, its text and all, is gone.
        copyright_text = re.sub(r"\n\nLicense: Expat\n( .*\n)*", "\n", copyright_text)
    if fault != "no copyright":
        (doc / "copyright").write_text(copyright_text, encoding="utf-8")
    if fault == "extra doc":
        (doc / "NEWS").write_text("nothing\n", encoding="utf-8")
    for program in ("sektorwerk", "sektorwerk-cli"):
        (root / "usr" / "bin").mkdir(parents=True, exist_ok=True)
        (root / "usr" / "bin" / program).write_text("#!/bin/sh\n", encoding="utf-8")
        if not (fault == "no manual page" and program == "sektorwerk-cli"):
            page = (TOP / "docs" / "man" / f"{program}.1").read_text(encoding="utf-8")
            gzipped(root / "usr" / "share" / "man" / "man1" / f"{program}.1.gz", page)
    (root / "DEBIAN").mkdir()
    (root / "DEBIAN" / "control").write_text(
        f"Package: sektorwerk\nVersion: {VERSION}\nArchitecture: all\n"
        f"Maintainer: {maintainer()}\nDescription: a package to check\n", encoding="utf-8")
    deb = folder / "sektorwerk.deb"
    subprocess.run(["dpkg-deb", "--root-owner-group", "--build", str(root), str(deb)],
                   check=True, capture_output=True)
    return deb


class CheckDebTest(unittest.TestCase):
    def test_the_trees_documents_pass_and_each_fault_is_named(self):
        self.assertTrue(VERSION, "the project's version is given")
        for fault, message in CASES:
            with self.subTest(fault=fault or "none"), tempfile.TemporaryDirectory() as folder:
                deb = make_package(Path(folder), fault)
                run = subprocess.run([str(CHECK), "--without-lintian", str(deb)],
                                     capture_output=True, text=True)
                if message is None:
                    self.assertEqual(run.returncode, 0, run.stderr)
                else:
                    self.assertNotEqual(run.returncode, 0, f"{fault} passed")
                    self.assertIn(message, run.stderr)


if __name__ == "__main__":
    unittest.main()
