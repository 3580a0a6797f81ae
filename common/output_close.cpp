#include "common/output_close.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Standard output stays open: the caller may still run in-process. But a
// file system that defers its writes (NFS, FUSE) reports their failure only
// when a descriptor of the file is closed, so a duplicate is closed instead;
// every close of the file gives that report. Without a descriptor to spare
// there is nothing to learn.
int close_duplicate(std::FILE* stream)
{
#ifdef _WIN32
    (void)stream;
    return 0;
#else
    int copy = dup(fileno(stream));
    return copy < 0 ? 0 : close(copy);
#endif
}

} // namespace

int close_output(std::FILE* out)
{
    int failed = std::fflush(out) != 0;
    if (std::ferror(out))
        failed = 1;
    if (out == stdout) {
        if (close_duplicate(out) != 0)
            failed = 1;
    } else if (std::fclose(out) != 0) {
        failed = 1;
    }
    return failed ? -1 : 0;
}
