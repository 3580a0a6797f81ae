#pragma once
// The message of each of the format's status codes, as tailswap prints it
// and tableinfo names it for an input it could not read; tailswap's command
// line has codes and messages of its own (tailswap/command_line_status.h).

#include <cstddef>

struct status_text {
    int status;
    const char* text;
};

// The table of messages, which the manual pages hold word for word; a code
// that is not in it (ERR_PAST_END among them) has STATUS_UNSPECIFIED.
extern const status_text STATUS_TEXTS[];
extern const std::size_t STATUS_TEXT_COUNT;
constexpr const char STATUS_UNSPECIFIED[] = "Unspecified error";

// The message text of a status code.
const char* status_message(int status);
