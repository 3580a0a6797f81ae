// tableinfo [-q | --json] [--] [input...]
// Lists the section table of each ASCII-hex boot image, where a table
// breaks, and where the text is not what tailswap writes, without changing
// anything.

#include "common/standard_streams.h"
#include "tableinfo/driver.h"

int main(int argc, char** argv)
{
    prepare_standard_streams();
    return tableinfo_main(argc, argv);
}
