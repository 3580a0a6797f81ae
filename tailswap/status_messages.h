#pragma once
// The message of each status code, as tailswap prints it; in a file of its
// own, so that a program that names the messages links nothing else of
// tailswap's front.

// The message text of a status code.
const char* status_message(int status);
