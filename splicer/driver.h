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
constexpr const char* SPLICER_MESSAGES[] = {
    SPLICER_TITLE,       SPLICER_USAGE,       SPLICER_OUTPUT_IS_INPUT, SPLICER_CANNOT_CREATE,
    SPLICER_CANNOT_OPEN, SPLICER_CANNOT_READ, SPLICER_CANNOT_WRITE};

// The whole run; returns the exit status, 0 or -1.
int splicer_main(int argc, char** argv);
