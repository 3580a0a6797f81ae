#!/bin/sh
# Makes every example input again, with public tools only: GNU objcopy
# (Debian: binutils), printf and python3. The results are checked in; the
# build does not run this.
#
#   bootloader.srec, application.srec   two tiny binary blobs that objcopy
#       writes as S-record files: S0 header (the file name), S3 data records,
#       S7 termination record
#   bootloader-s1.srec, application-low.srec   the same blobs at 0x0000 and
#       0x0010, as objcopy writes small addresses: S1 data records and an S9
#       termination record; the application overlaps the bootloader's last
#       16 bytes (spliceinfo's demo of a join that goes wrong)
#   flash.hex   a boot image of three sections: the bootloader's 32 bytes,
#       the application's 67 bytes and a 19-byte version string, the
#       companion word of each its load address
#   boot.hex    a small hand-made image of sections of 10, 7, 12 and 3 bytes
#   truncated.hex   boot.hex cut off inside its third section
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'BOOTLOADER v1.0\0\000\040\000\040\011\001\000\010\376\347\376\347\376\347\376\347' > "$work/bootloader.bin"
printf 'APPLICATION v2.3\0\000\040\000\040\141\100\000\010\001\060\375\347\160\107\000\277\000\277\000\277 Hello from the application.\n\0' > "$work/application.bin"
# objcopy names the input file in the S0 header, so it runs beside the blobs.
(cd "$work" &&
 objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08000000 bootloader.bin bootloader.srec &&
 objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08004000 application.bin application.srec &&
 objcopy -I binary -O srec bootloader.bin bootloader-s1.srec &&
 objcopy -I binary -O srec --change-addresses 0x0010 application.bin application-low.srec)
cp "$work/bootloader.srec" "$work/application.srec" "$work/bootloader-s1.srec" "$work/application-low.srec" .

# The boot image takes the programs' bytes back out of the S-record files.
objcopy -I srec -O binary bootloader.srec "$work/boot_part.bin"
objcopy -I srec -O binary application.srec "$work/app_part.bin"
printf 'fwimage example 1.0' > "$work/version.bin"
./make_boot_image.py --lead 464C5348 \
    "08000000:$work/boot_part.bin" "08004000:$work/app_part.bin" \
    "0800FF00:$work/version.bin" > flash.hex

./make_boot_image.py --lead 424F4F54 --trailer FFFFFFFF \
    20000000=10111213141516171819 20000100=A1A2A3A4B1B2B3 \
    20000200=C0C1C2C3C4C5C6C7C8C9CACB 20000300=E1E2E3 > boot.hex

# boot.hex as a transfer that stopped inside the third section's payload.
head -c 166 boot.hex > truncated.hex
printf '\n' >> truncated.hex
