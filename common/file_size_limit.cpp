/*
 * Sets SIGXFSZ to be ignored process-wide where the platform defines it.
 */
#include "common/file_size_limit.h"

#include <csignal>

void ignore_file_size_signal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
