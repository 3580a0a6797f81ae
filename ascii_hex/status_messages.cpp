/*
 * Turns a status code into its message by a linear search of one table, so a code gets its own
 * text by gaining a row.
 */
#include "ascii_hex/status_messages.h"

#include "ascii_hex/image_types.h"

const status_text STATUS_TEXTS[] = {
    {ERR_INITIAL_ALLOC, "Memory error: Initial malloc call failed"},
    {ERR_GROW_ALLOC, "Memory error: Subsequent realloc call failed"},
    {ERR_END_OF_DATA_32, "Data format error: End of data on 32 bit value read"},
    {ERR_WRITE_OUTPUT, "File error: failed to write output"},
    {ERR_READ_INPUT, "File error: failed to read input"},
};
const std::size_t STATUS_TEXT_COUNT = sizeof STATUS_TEXTS / sizeof STATUS_TEXTS[0];

const char* status_message(int status)
{
    for (std::size_t i = 0; i < STATUS_TEXT_COUNT; ++i)
        if (STATUS_TEXTS[i].status == status)
            return STATUS_TEXTS[i].text;
    // STATUS_OK has no row either, so it too ends here.
    return STATUS_UNSPECIFIED;
}
