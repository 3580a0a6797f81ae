// spliceinfo [-q | --json] [--map] [--region NAME=START:SIZE]... [--] [input...]
// Shows what splicer's join of S-record files will hold, keep and drop,
// and what is wrong with it, before it reaches a flash programmer.

#include "common/standard_streams.h"
#include "spliceinfo/driver.h"

int main(int argc, char** argv)
{
    prepare_standard_streams();
    return spliceinfo_main(argc, argv);
}
