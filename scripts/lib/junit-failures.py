"""The failing tests of one ctest run, from its JUnit report and its console log: with --names
their names, one a line; else each name, how it failed and its first error lines."""
import re
import sys
import xml.etree.ElementTree as ET

# Lines that say what went wrong, from GoogleTest, the launchers, the shell and the programs.
ERROR_LINE = re.compile(
    r"Failure|FAILED|[Ee]rror|[Ff]ault|Abort|[Tt]imed out|not ready|did not|exited|[Cc]annot"
    r"|[Ff]ailed|Expected|Which is|Value of|Actual"
)
# ctest's own verdict line: "12/80 Test #12: name ......***Exception: SegFault  3.1 sec".
VERDICT_LINE = re.compile(r"Test\s+#\d+: (.+?) \.{3,}\s*\*\*\*(.*?)\s+[\d.]+ sec")
SHOWN_LINES = 8


def failures(report):
    try:
        root = ET.parse(report).getroot()
    except (OSError, ET.ParseError) as e:
        return [(f"(no report: {e})", "")]
    return [
        (case.get("name", "?"), case.findtext("system-out") or "")
        for case in root.iter("testcase")
        if case.find("failure") is not None or case.get("status") == "fail"
    ]


def verdicts(log):
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            return {m.group(1): m.group(2).strip() for m in map(VERDICT_LINE.search, f) if m}
    except OSError:
        return {}


def first_error_lines(output):
    lines = [line for line in output.splitlines() if line.strip()]
    picked = [line for line in lines if ERROR_LINE.search(line)][:SHOWN_LINES]
    return picked or lines[-SHOWN_LINES:]


def main(argv):
    names_only = argv[0] == "--names"
    report, log = argv[1:] if names_only else argv
    verdict = verdicts(log)
    for name, output in failures(report):
        if names_only:
            print(name)
            continue
        print(f"  FAILED {name} ({verdict.get(name, 'failed')})")
        for line in first_error_lines(output):
            print(f"      {line[:300]}")


if __name__ == "__main__":
    main(sys.argv[1:])
