#pragma once
// The whole of splicer but the preparing of its standard streams, so that
// the fuzz harnesses run it in-process.

// splicer's messages, as formats of std::printf; its page holds them word
// for word.
constexpr const char SPLICER_TITLE[] = "Merge multiple S Record files into one\n";
constexpr const char SPLICER_USAGE[] = "usage: %s inpfile[1] ... infile[n] outfile\n";
constexpr const char SPLICER_OUTPUT_IS_INPUT[] = "output file %s is also an input\n";
constexpr const char SPLICER_CANNOT_CREATE[] = "could not open file %s to write\n";
constexpr const char SPLICER_CANNOT_OPEN[] = "could not open input file %s\n";
constexpr const char SPLICER_CANNOT_READ[] = "could not read input file %s\n";
constexpr const char SPLICER_CANNOT_WRITE[] = "could not write file %s\n";
constexpr const char SPLICER_UNKNOWN_OPTION[] = "unknown option %s\n";
constexpr const char SPLICER_NO_OUTPUT_NAME[] = "option %s needs the output file name\n";
constexpr const char SPLICER_TWO_OUTPUTS[] = "option %s given twice\n";
constexpr const char SPLICER_CHECK_NOT_REGULAR[] = "--check needs a regular output file, not %s\n";
constexpr const char SPLICER_CANNOT_CHECK[] = "not enough memory to check input file %s\n";
// The first line of --help.
constexpr const char SPLICER_HELP_USAGE[] =
    "Usage: %s [--check] [-o outfile] [--] inpfile[1] ... infile[n] [outfile]\n";
constexpr const char* SPLICER_MESSAGES[] = {
    SPLICER_TITLE,          SPLICER_USAGE,       SPLICER_OUTPUT_IS_INPUT,   SPLICER_CANNOT_CREATE,
    SPLICER_CANNOT_OPEN,    SPLICER_CANNOT_READ, SPLICER_CANNOT_WRITE,      SPLICER_UNKNOWN_OPTION,
    SPLICER_NO_OUTPUT_NAME, SPLICER_TWO_OUTPUTS, SPLICER_CHECK_NOT_REGULAR, SPLICER_CANNOT_CHECK,
    SPLICER_HELP_USAGE};

// The whole run; returns the exit status: 0, 1 when --check found a
// problem (nothing written), or -1.
int splicer_main(int argc, char** argv);
