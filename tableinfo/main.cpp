// tableinfo [input...]
// Lists the section table of each ASCII-hex boot image, and where a table
// breaks, without changing anything.

#include "../common/standard_streams.h"
#include "driver.h"

int main(int argc, char** argv)
{
    prepare_standard_streams();
    return tableinfo_main(argc, argv);
}
