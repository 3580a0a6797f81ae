#pragma once
// The front of tailswap: the command line, the status messages and the one
// fixed sequence read, walk, write.

#include <cstdio>

#include "tailswap/command_line_status.h"

// The usage line of --help, a format of std::fprintf with the program name.
constexpr const char TAILSWAP_USAGE[] = "Usage: %s -be|-le [input [output]]\n";

// Records argv[0] as the program name, then takes "-be"/"-le" (the first
// such word only) and up to two file names, input then output, and opens
// them. A stream out-parameter is written only when that file is named.
int parse_command_line(int argc, char** argv, std::FILE** input, std::FILE** output, int* mode);

// Writes "<program name>: <message>\n" for the code to stderr.
void report_status(int status);

// The whole run, or "--help" or "--version" alone on standard output;
// returns the exit status, 0 or -1.
int tailswap_main(int argc, char** argv);
