/* The boot monitor sits at the start of flash. */
ENTRY(monitor_start)
SECTIONS
{
    . = 0x08000000;
    .text : { *(.text*) }
    .rodata : { *(.rodata*) }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
