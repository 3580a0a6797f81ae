#!/usr/bin/env python3
"""Writes a boot image with a section table as an ASCII-hex file.

    make_boot_image.py [--lead HEX8] [--trailer HEX] SECTION... > image.hex

Each SECTION is ADDRESS=HEXBYTES (the payload written out) or ADDRESS:FILE
(the payload read from a binary file); ADDRESS, 8 hex digits, becomes the
section's companion word. The image is the lead word, then per section its
count word, companion word and payload padded with zero bytes to a whole
word, then the count word 0 and the trailer bytes. All words are big-endian.
The text is laid out exactly as tailswap writes it.

examples/boot.hex was made with:

    make_boot_image.py --lead 424F4F54 --trailer FFFFFFFF \
        20000000=10111213141516171819 20000100=A1A2A3A4B1B2B3 \
        20000200=C0C1C2C3C4C5C6C7C8C9CACB 20000300=E1E2E3 > boot.hex
"""

import argparse
import sys


def section_bytes(section):
    if "=" in section:
        address, payload = section.split("=", 1)
        data = bytes.fromhex(payload)
    elif ":" in section:
        address, path = section.split(":", 1)
        with open(path, "rb") as f:
            data = f.read()
    else:
        sys.exit(f"make_boot_image.py: section {section!r} is not ADDRESS=HEX or ADDRESS:FILE")
    if not data:
        sys.exit(f"make_boot_image.py: section {section!r} is empty; a count of 0 ends the table")
    padding = bytes(-len(data) % 4)
    return len(data).to_bytes(4, "big") + bytes.fromhex(address.rjust(8, "0")) + data + padding


def ascii_hex(image):
    text = "\x02\n$A000000\n"
    for position, byte in enumerate(image, 1):
        text += f"{byte:02X}" + ("\n" if position % 24 == 0 else " ")
    return text + "\n\x03"


def main():
    parser = argparse.ArgumentParser(description="Write a boot image as an ASCII-hex file.")
    parser.add_argument("--lead", default="00000000", help="lead word, 8 hex digits")
    parser.add_argument("--trailer", default="", help="bytes after the table, in hex")
    parser.add_argument("sections", nargs="+", metavar="SECTION")
    args = parser.parse_args()
    image = bytes.fromhex(args.lead)
    for section in args.sections:
        image += section_bytes(section)
    image += bytes(4) + bytes.fromhex(args.trailer)
    sys.stdout.buffer.write(ascii_hex(image).encode("ascii"))


if __name__ == "__main__":
    main()
