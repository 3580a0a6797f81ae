/*
 * Carries how the written text ends from block to block in one join_line_end, so writes must be
 * noted in order before a line end is asked for.
 */
#include "s_record/join_rules.h"

#include <cstring>

std::size_t dropped_line_end(const char* block, std::size_t n)
{
    const void* lf = n > 0 ? std::memchr(block, '\n', n) : nullptr;
    return lf == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(lf) - block) + 1;
}

void note_written(join_line_end* state, const char* bytes, std::size_t count)
{
    if (count == 0)
        return;
    for (std::size_t i = count; i-- > 0;) {
        if (bytes[i] == '\n') {
            // An LF that opens this block may complete a CR that closed the last one, so last_byte
            // must keep its old value until the loop ends.
            const char before = i > 0 ? bytes[i - 1] : state->last_byte;
            state->crlf = before == '\r';
            break;
        }
    }
    state->wrote_any = true;
    state->last_byte = bytes[count - 1];
}

const char* added_line_end(const join_line_end* state)
{
#ifdef _WIN32
    // The text stream writes LF as CR LF; a CR of our own would double it.
    (void)state;
    return "\n";
#else
    return state->crlf ? "\r\n" : "\n";
#endif
}

const char* line_end_to_finish(const join_line_end* state)
{
    if (!state->wrote_any || state->last_byte == '\n')
        return nullptr;
    return added_line_end(state);
}

bool last_cr_joins_added_line_end(const join_line_end* state)
{
#ifdef _WIN32
    (void)state;
    return false;
#else
    // After CR LF lines, a final "x\r" becomes "x\r\r\n", and its CR stays a character.
    return !state->crlf;
#endif
}
