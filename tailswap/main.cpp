// tailswap -be|-le [input [output]]
// Walks the section table of an ASCII-hex boot image and, with -le, reverses
// each section's tail word; writes the image back.

#include "common/standard_streams.h"
#include "tailswap/driver.h"

int main(int argc, char** argv)
{
    prepare_standard_streams();
    return tailswap_main(argc, argv);
}
