#include "common/temporary_output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "common/output_close.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The file made new, never one that is there: a name another run has
// taken is passed over.
std::FILE* open_new(const char* name)
{
#ifdef _WIN32
    const int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : _fdopen(fd, "w");
#else
    // The mode fopen gives a file it creates.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr)
        close(fd);
    return stream;
#endif
}

long process_number()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<long>(getpid());
#endif
}

} // namespace

int create_beside(const char* target, temporary_output* output)
{
    output->name = nullptr;
    output->stream = nullptr;
    // TARGET.<process>-<try>.tmp: the same directory, so that the rename
    // stays on one file system.
    const std::size_t room = std::strlen(target) + 48;
    char* name = static_cast<char*>(std::malloc(room));
    if (name == nullptr)
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(name, room, "%s.%ld-%d.tmp", target, process_number(), attempt);
        errno = 0;
        std::FILE* stream = open_new(name);
        if (stream != nullptr) {
            output->name = name;
            output->stream = stream;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    std::free(name);
    return -1;
}

int replace_target(temporary_output* output, const char* target)
{
    std::FILE* stream = output->stream;
    output->stream = nullptr;
    if (close_output(stream) != 0)
        return -1;
#ifdef _WIN32
    // rename fails when the target is there.
    const bool renamed = MoveFileExA(output->name, target, MOVEFILE_REPLACE_EXISTING) != 0;
#else
    const bool renamed = std::rename(output->name, target) == 0;
#endif
    if (!renamed)
        return -1;
    std::free(output->name);
    output->name = nullptr;
    return 0;
}
