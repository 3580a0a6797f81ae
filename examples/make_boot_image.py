#!/usr/bin/env python3
"""Writes a boot image with a section table as an ASCII-hex file.

    make_boot_image.py [--lead HEX8] [--trailer HEX] SECTION... > image.hex

Each SECTION is ADDRESS=HEXBYTES (the payload written out) or ADDRESS:FILE
(the payload read from a binary file); ADDRESS, 1 to 8 hex digits with or
without 0x, becomes the section's companion word. A bad argument ends the
run with one line on standard error and exit status 2. The image is the lead word, then per section its
count word, companion word and payload padded with zero bytes to a whole
word, then the count word 0 and the trailer bytes. All words are big-endian.
The text is laid out exactly as tailswap writes it.

examples/boot.hex was made with:

    make_boot_image.py --lead 424F4F54 --trailer FFFFFFFF \
        20000000=10111213141516171819 20000100=A1A2A3A4B1B2B3 \
        20000200=C0C1C2C3C4C5C6C7C8C9CACB 20000300=E1E2E3 > boot.hex
"""

import argparse
import os
import re
import sys

PROG = "make_boot_image.py"
WORD = re.compile(r"(?:0[xX])?([0-9A-Fa-f]{1,8})")

SECTION_HELP = """\
each SECTION is one section of the table, in order:
  ADDRESS=HEX    the payload written out as hex digits, two to a byte
                 (20000000=0A0B0C)
  ADDRESS:FILE   the payload read from a binary file (0x08000000:boot.bin)
ADDRESS, 1 to 8 hex digits with or without 0x, becomes the section's
companion word; the payload must not be empty (a count of 0 ends the table).
The image is the lead word, then per section its count word, companion word
and payload padded with zero bytes to a whole word, then the count word 0
and the trailer bytes, all words big-endian, written as tailswap writes it.
"""


def fail(message):
    """Ends the run on a bad argument: one line, exit status 2."""
    print(f"{PROG}: {message}", file=sys.stderr)
    sys.exit(2)


class Parser(argparse.ArgumentParser):
    def error(self, message):
        fail(f"{message} (see --help)")


def word(text, what):
    match = WORD.fullmatch(text)
    if not match:
        fail(f"{what} {text!r} is not 1 to 8 hex digits (with or without 0x)")
    return bytes.fromhex(match.group(1).rjust(8, "0"))


def hex_bytes(text, what):
    if not re.fullmatch(r"(?:[0-9A-Fa-f]{2})*", text):
        fail(f"{what} {text!r} is not hex digits, two to a byte")
    return bytes.fromhex(text)


def section_bytes(section):
    # The first '=' or ':' splits ADDRESS from the rest, so a file name may
    # hold either.
    match = re.match(r"([^=:]*)([=:])(.*)", section, re.DOTALL)
    if not match:
        fail(f"section {section!r} is not ADDRESS=HEX or ADDRESS:FILE")
    address, kind, rest = match.groups()
    companion = word(address, f"address of section {section!r}:")
    if kind == "=":
        data = hex_bytes(rest, f"payload of section {section!r}:")
    else:
        try:
            with open(rest, "rb") as f:
                data = f.read()
        except OSError as error:
            fail(f"cannot read {rest!r}: {error.strerror}")
    if not data:
        fail(f"section {section!r} is empty; a count of 0 ends the table")
    if len(data) > 0xFFFFFFFF:
        fail(f"section {section!r} has more bytes than a count word holds")
    padding = bytes(-len(data) % 4)
    return len(data).to_bytes(4, "big") + companion + data + padding


# Bytes laid out per piece of text, a whole number of lines, so that a large
# image is never held as text all at once.
PIECE_BYTES = 24 * 43690


def ascii_hex_pieces(image):
    """The text of the image, in pieces: the STX line and the address line,
    then every byte as two upper-case hex digits followed by a line end
    after every 24th byte and a space after every other, then a line end
    and the ETX."""
    yield b"\x02\n$A000000\n"
    for start in range(0, len(image), PIECE_BYTES):
        text = bytearray(bytes(image[start:start + PIECE_BYTES]).hex(" ").upper().encode("ascii") + b" ")
        text[71::72] = b"\n" * len(range(71, len(text), 72))
        yield bytes(text)
    yield b"\n\x03"


def main():
    parser = Parser(
        prog=PROG,
        description="Write a boot image with a section table, as ASCII-hex text, to standard output.",
        epilog=SECTION_HELP,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lead", default="00000000",
                        help="lead word, 1 to 8 hex digits (default 00000000)")
    parser.add_argument("--trailer", default="",
                        help="bytes after the table's count word 0, in hex")
    parser.add_argument("sections", nargs="+", metavar="SECTION",
                        help="ADDRESS=HEX or ADDRESS:FILE (see below)")
    args = parser.parse_args()
    image = bytearray(word(args.lead, "--lead"))
    for section in args.sections:
        image += section_bytes(section)
    image += bytes(4) + hex_bytes(args.trailer, "--trailer")
    try:
        for piece in ascii_hex_pieces(image):
            sys.stdout.buffer.write(piece)
        sys.stdout.flush()
    except BrokenPipeError:
        # The reader has gone (| head): the rest is not wanted, as for yes.
        # Standard output goes to the null device, so that the exit's own
        # flush of what is left finds no broken pipe either.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())


if __name__ == "__main__":
    main()
