#!/bin/sh
# Rebuilds the example inputs from the sources in examples/firmware/ with
# public tools: GNU gcc and GNU objcopy (Debian: gcc, binutils) and python3.
#
#   monitor.s19, blink.s19  a boot monitor linked at 0x08000000 and an
#                           application at 0x08004000, written by objcopy as
#                           S0 header, S3 data records and an S7 record that
#                           holds the entry address
#   flash.hex               a boot image of three sections: the two programs'
#                           bytes (96 and 58 bytes) and a 19-byte version
#                           string, the companion word of each its address
#   boot.hex                a small hand-made image (see make_boot_image.py)
#
# The code is freestanding host code: what matters here is the files' form.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"
for name in monitor blink; do
  gcc -Os -ffreestanding -fno-pic -fno-asynchronous-unwind-tables -nostdlib -static \
      -Wl,--build-id=none -Wl,-T,"firmware/$name.ld" -o "$work/$name.elf" "firmware/$name.c"
  # objcopy names the output file in the S0 header, so it writes here.
  objcopy -O srec --srec-forceS3 --srec-len=32 "$work/$name.elf" "$name.s19"
  objcopy -I srec -O binary "$name.s19" "$work/$name.bin"
done
printf 'fwimage example 1.0' > "$work/version.bin"
./make_boot_image.py --lead 464C5348 \
    "08000000:$work/monitor.bin" "08004000:$work/blink.bin" \
    "0800FF00:$work/version.bin" > flash.hex
./make_boot_image.py --lead 424F4F54 --trailer FFFFFFFF \
    20000000=10111213141516171819 20000100=A1A2A3A4B1B2B3 \
    20000200=C0C1C2C3C4C5C6C7C8C9CACB 20000300=E1E2E3 > boot.hex
