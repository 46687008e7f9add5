#!/usr/bin/env python3
"""The layering check on small made-up trees: each case is one file with one include."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

# file, the include line it holds, whether the check must fail on it
CASES = [
    ("platform/FileStream.cpp", '#include "archive/DirRecord.h"', True),
    ("platform/thread/TThread.cpp", '#include "platform/gui/Application.h"', True),
    ("platform/gui/Text.cpp", '#include "jobs/Progress.h"', True),
    ("platform/gui/Text.cpp", '#include "ui/Unit1.h"', True),
    ("archive/DirRecord.cpp", '#include "jobs/RunRecord.h"', True),
    ("jobs/ImportJob.cpp", '#include "ui/Unit1.h"', True),
    ("jobs/ImportJob.cpp", '#include "platform/gui/MessageBox.h"', True),
    ("jobs/ImportJob.cpp", "#include <QString>", True),
    ("platform/thread/TThread.cpp", "#include <QtCore/QThread>", True),
    ("tests/jobs/WorkersTest.cpp", "#include <QCoreApplication>", True),
    ("jobs/ImportJob.cpp", '#include "archive/DirRecord.h"', False),
    ("jobs/ImportJob.cpp", '#include "platform/FileStream.h"', False),
    ("archive/DirRecord.cpp", '#include "platform/PathRules.h"', False),
    ("platform/gui/Controls.cpp", "#include <QString>", True),
    ("ui/Unit1.cpp", "#include <QWidget>", True),
    ("tests/ui/MainWindowTest.cpp", "#include <QTest>", True),
    ("platform/gui/qt/Text.cpp", "#include <QString>", False),
    ("platform/gui/Text.cpp", '#include "platform/FileSystem.h"', False),
    ("ui/Unit1.cpp", '#include "jobs/Workers.h"', False),
    ("tests/ui/qt/MessageBoxTest.cpp", "#include <QTest>", False),
    ("platform/thread/TThread.cpp", "#include <queue>", False),
    ("build/ui/moc_Unit1.cpp", '#include "jobs/Workers.h"', False),
    ("bench/CliBenchmark.cpp", '#include "tests/support/ChildProcess.h"', True),
    ("bench/CliBenchmark.cpp", '#include "devtools/ProgramRun.h"', False),
    ("bench/JobBenchmark.cpp", '#include "jobs/ImportJob.h"', False),
    ("bench/JobBenchmark.cpp", '#include "cli/Commands.h"', True),
    ("bench/ContentsBenchmark.cpp", '#include "ui/Unit3.h"', False),
    ("bench/ContentsBenchmark.cpp", "#include <QWidget>", True),
    ("devtools/ProgramRun.cpp", '#include "platform/Disk.h"', True),
    ("jobs/ImportJob.cpp", '#include "devtools/ProgramRun.h"', True),
    ("ui/Unit1.cpp", '#include "devtools/ProgramRun.h"', True),
    ("tests/cli/CliProgram.cpp", '#include "devtools/ProgramRun.h"', False),
    ("platform/win32/WindowsDisk.cpp", '#include "archive/DirRecord.h"', True),
    ("platform/win32/WindowsDisk.cpp", '#include "platform/win32/WindowsNames.h"', False),
    ("platform/gui/win32/Controls.cpp", '#include "jobs/Progress.h"', True),
    ("platform/win/WindowsDisk.cpp", "#include <windows.h>", True),
    ("platform/gui/Windows/Controls.cpp", "#include <windows.h>", True),
    ("tests/ui/win64/Screen.cpp", "#include <windows.h>", True),
    ("tests/ui/win32/Screen.cpp", "#include <windows.h>", False),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_upward_include_fails_and_each_downward_one_passes(self):
        for path, include, fails in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                file = Path(root) / path
                file.parent.mkdir(parents=True)
                file.write_text(include + "\n", encoding="utf-8")
                result = subprocess.run([sys.executable, str(CHECK), root],
                                        capture_output=True, text=True, check=False)
                self.assertEqual(result.returncode != 0, fails, result.stderr)
                if fails:
                    self.assertIn(path, result.stderr)


if __name__ == "__main__":
    unittest.main()
