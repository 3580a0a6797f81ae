#include "ascii_hex/status_messages.h"

#include "ascii_hex/image_types.h"

const char* status_message(int status)
{
    switch (status) {
    case ERR_TOO_MANY_ARGS: return "Parse error: too many args specified";
    case ERR_NO_ENDIAN_MODE: return "Parse error: no endian mode specified";
    case ERR_OPEN_INPUT: return "File error: failed to open specified input file";
    case ERR_OPEN_OUTPUT: return "File error: Failed to open specified output file";
    case ERR_INITIAL_ALLOC: return "Memory error: Initial malloc call failed";
    case ERR_GROW_ALLOC: return "Memory error: Subsequent realloc call failed";
    case ERR_END_OF_DATA_32: return "Data format error: End of data on 32 bit value read";
    case ERR_WRITE_OUTPUT: return "File error: failed to write output";
    case ERR_READ_INPUT: return "File error: failed to read input";
    default: return "Unspecified error"; // ERR_PAST_END too
    }
}
