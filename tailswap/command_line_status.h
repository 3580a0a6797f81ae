#pragma once
// tailswap's own status codes, those of its command line, beside the
// format's (ascii_hex/image_types.h), and the message of every code it
// reports.

#include <cstddef>

#include "ascii_hex/status_messages.h"

constexpr int ERR_TOO_MANY_ARGS = 1000;
constexpr int ERR_NO_ENDIAN_MODE = 1001;
constexpr int ERR_OPEN_INPUT = 1002;
constexpr int ERR_OPEN_OUTPUT = 1003;

// The messages of the command line's codes, which the manual page holds
// word for word.
extern const status_text COMMAND_LINE_TEXTS[];
extern const std::size_t COMMAND_LINE_TEXT_COUNT;

// The message of a code: the command line's, else the format's
// (status_message, STATUS_UNSPECIFIED for a code in neither table).
const char* tailswap_status_message(int status);
