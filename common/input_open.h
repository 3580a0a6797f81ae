#pragma once
// Opening an input file for reading as a text stream, with the two
// refusals every program makes: a directory, and the output under any name.

#include <cstdio>

enum input_open_result {
    INPUT_OPENED,
    INPUT_NOT_OPENED, // missing, no access, or a directory
    INPUT_IS_OUTPUT,  // the same stored file as the output, which would be emptied or grow
};

// Opens `name` with mode "r" into *stream, which is written only when the
// result is INPUT_OPENED; a refused file is closed again. The refusals come
// in this order: cannot be opened, a directory, the output. `output_name`
// may be null: then no output is compared. With INPUT_NOT_OPENED, errno
// tells why (EISDIR for a directory).
input_open_result open_input(const char* name, const char* output_name, std::FILE** stream);
