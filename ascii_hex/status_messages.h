#pragma once
// The message of each status code, as tailswap prints it and tableinfo
// names it for an input it could not read.

// The message text of a status code.
const char* status_message(int status);
