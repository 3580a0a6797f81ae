#include "output_close.h"

int close_output(std::FILE* out)
{
    int failed = std::fflush(out) != 0;
    if (std::ferror(out))
        failed = 1;
    if (out != stdout && std::fclose(out) != 0)
        failed = 1;
    return failed ? -1 : 0;
}
