/*
 * Opens the file first and refuses afterwards, so each later refusal has to close the stream it
 * holds.
 */
#include "common/input_open.h"

#include <cerrno>

#include "common/file_identity.h"

input_open_result open_input(const char* name, const char* output_name, std::FILE** stream)
{
    std::FILE* in = std::fopen(name, "r");
    if (in == nullptr)
        return INPUT_NOT_OPENED;
    // A directory opens on some systems but can never be read.
    if (is_directory(name)) {
        std::fclose(in);
        // Set after fclose, which may itself change errno.
        errno = EISDIR;
        return INPUT_NOT_OPENED;
    }
    if (output_name != nullptr && same_stored_file(name, output_name)) {
        std::fclose(in);
        return INPUT_IS_OUTPUT;
    }
    *stream = in;
    return INPUT_OPENED;
}
