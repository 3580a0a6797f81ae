// tableinfo [input...]
// Lists the section table of each ASCII-hex boot image, and where a table
// breaks, without changing anything.

#include "driver.h"

int main(int argc, char** argv)
{
    return tableinfo_main(argc, argv);
}
