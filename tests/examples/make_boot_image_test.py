#!/usr/bin/env python3
"""Runs examples/make_boot_image.py as a user does: bad arguments end in one
line on standard error and exit status 2; good ones give the example image;
a reader that goes away ends it quietly with 0.

    make_boot_image_test.py <path of make_boot_image.py> <examples dir>
"""

import os
import subprocess
import sys
import tempfile

SCRIPT, EXAMPLES = sys.argv[1], sys.argv[2]

BOOT_SECTIONS = ["20000000=10111213141516171819", "20000100=A1A2A3A4B1B2B3",
                 "20000200=C0C1C2C3C4C5C6C7C8C9CACB", "20000300=E1E2E3"]


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True)


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as scratch:
    missing = os.path.join(scratch, "big.bin")
    empty = os.path.join(scratch, "empty.bin")
    open(empty, "wb").close()
    bad = [
        ([], "the following arguments are required: SECTION"),
        ([f"0x1000:{missing}"], "cannot read"),
        ([f"1000:{scratch}"], "cannot read"),
        ([f"1000:{empty}"], "is empty"),
        (["1000"], "is not ADDRESS=HEX or ADDRESS:FILE"),
        (["0x=AB"], "is not 1 to 8 hex digits"),
        (["123456789=AB"], "is not 1 to 8 hex digits"),
        (["ZZ=AB"], "is not 1 to 8 hex digits"),
        (["1000=ABC"], "is not hex digits, two to a byte"),
        (["1000=AG"], "is not hex digits, two to a byte"),
        (["1000="], "is empty"),
        (["--lead", "1G", "1000=AB"], "--lead '1G' is not 1 to 8 hex digits"),
        (["--trailer", "F", "1000=AB"], "--trailer 'F' is not hex digits"),
        (["--bogus", "1000=AB"], "unrecognized arguments: --bogus"),
    ]
    for args, reason in bad:
        result = run(*args)
        err = result.stderr.decode()
        expect(result.returncode == 2, f"{args}: exit {result.returncode}, not 2")
        expect(err.count("\n") == 1 and err.startswith("make_boot_image.py: "),
               f"{args}: not one line: {err!r}")
        expect(reason in err, f"{args}: {err!r} lacks {reason!r}")
        expect(result.stdout == b"", f"{args}: wrote {result.stdout!r}")

    with open(os.path.join(EXAMPLES, "boot.hex"), "rb") as f:
        boot = f.read()
    lead = ["--lead", "424F4F54", "--trailer", "FFFFFFFF"]
    # The same image with and without 0x, in either case, and from a file.
    payload = os.path.join(scratch, "payload.bin")
    with open(payload, "wb") as f:
        f.write(bytes.fromhex("E1E2E3"))
    for sections in (BOOT_SECTIONS,
                     ["0x" + s for s in BOOT_SECTIONS],
                     [s.replace("20000", "0X20000") for s in BOOT_SECTIONS[:3]]
                     + [f"0x20000300:{payload}"]):
        result = run(*lead, *sections)
        expect(result.returncode == 0 and result.stderr == b"", f"{sections}: {result}")
        expect(result.stdout == boot, f"{sections}: not examples/boot.hex")

    # An image larger than one piece of the script's text, cut at no line
    # end: the same text as one "%02X" and separator per byte.
    big = os.path.join(scratch, "big_payload.bin")
    payload = bytes((i * 7 + (i >> 10)) & 0xFF for i in range(1_100_001))
    with open(big, "wb") as f:
        f.write(payload)
    image = bytes.fromhex("0000ABCD") + len(payload).to_bytes(4, "big") + bytes.fromhex("08000000")
    image += payload + bytes(-len(payload) % 4) + bytes(4)
    text = "\x02\n$A000000\n" + "".join(
        "%02X%s" % (b, "\n" if i % 24 == 23 else " ") for i, b in enumerate(image)) + "\n\x03"
    result = run("--lead", "ABCD", f"08000000:{big}")
    expect(result.returncode == 0 and result.stdout == text.encode(), "a large image's text differs")

    # A reader that goes away after two lines (| head -2), long before the
    # 3 MB of text are written: quiet, exit status 0, as yes is.
    with subprocess.Popen([sys.executable, SCRIPT, "--lead", "ABCD", f"08000000:{big}"],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE) as head:
        lines = head.stdout.readline() + head.stdout.readline()
        head.stdout.close()
        err = head.stderr.read()
        expect(head.wait() == 0 and err == b"",
               f"a reader that goes away: exit {head.returncode}, {err[-200:]!r}")
        expect(lines == b"\x02\n$A000000\n", f"a reader that goes away read {lines!r}")

    result = run("--help")
    help_text = result.stdout.decode()
    expect(result.returncode == 0, "--help fails")
    for words in ("ADDRESS=HEX", "ADDRESS:FILE", "with or without 0x", "companion word"):
        expect(words in help_text, f"--help does not say {words!r}")

for failure in failures:
    print(failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
