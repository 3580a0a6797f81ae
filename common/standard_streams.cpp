#include "common/standard_streams.h"

#include <cstdio>

#include "common/block_size.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

int is_console(int fd)
{
    intptr_t handle = _get_osfhandle(fd);
    DWORD mode = 0;
    return handle != -1 && handle != -2 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int is_console(int fd)
{
    return isatty(fd);
}

namespace {

// In order from 0, so that the lowest free number, which open takes, is
// always the one being filled.
void open_closed_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd)
            close(opened);
    }
}

} // namespace
#endif

void prepare_standard_streams()
{
#ifndef _WIN32
    open_closed_descriptors();
#endif
    if (!is_console(1)) {
        // Static: the stream uses it until the process ends.
        static char buffer[IO_BLOCK_SIZE];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    }
}
