#include "tailswap/command_line_status.h"

const status_text COMMAND_LINE_TEXTS[] = {
    {ERR_TOO_MANY_ARGS, "Parse error: too many args specified"},
    {ERR_NO_ENDIAN_MODE, "Parse error: no endian mode specified"},
    {ERR_OPEN_INPUT, "File error: failed to open specified input file"},
    {ERR_OPEN_OUTPUT, "File error: Failed to open specified output file"},
};
const std::size_t COMMAND_LINE_TEXT_COUNT = sizeof COMMAND_LINE_TEXTS / sizeof COMMAND_LINE_TEXTS[0];

const char* tailswap_status_message(int status)
{
    for (std::size_t i = 0; i < COMMAND_LINE_TEXT_COUNT; ++i)
        if (COMMAND_LINE_TEXTS[i].status == status)
            return COMMAND_LINE_TEXTS[i].text;
    return status_message(status);
}
