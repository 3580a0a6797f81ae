// splicer [--check] [-o outfile] [--] inpfile[1] ... infile[n] [outfile]
// Joins Motorola S-record files into one, closed by one S7 record.

#include "common/standard_streams.h"
#include "splicer/driver.h"

int main(int argc, char** argv)
{
    prepare_standard_streams();
    return splicer_main(argc, argv);
}
