/* The application starts 16 KiB into flash, its header first. */
ENTRY(app_main)
SECTIONS
{
    . = 0x08004000;
    .app_header : { KEEP(*(.app_header)) }
    .text : { *(.text.entry) *(.text*) }
    .rodata : { *(.rodata*) }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
