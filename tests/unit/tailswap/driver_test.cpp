// The command line and the status messages of tailswap.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ascii_hex/image_types.h"
#include "tailswap/driver.h"
#include "tests/kit/argv.h"

namespace {

// One command line and what parse_command_line must give back for it; mode is checked on failures
// too, since it reports how far the scan got.
struct parse_case {
    std::vector<std::string> words; // after the program name
    int status;
    int mode;
};

// Names that do not exist, so a case that gets as far as opening shows it
// by ERR_OPEN_INPUT; nothing here opens a file.
TEST(parse_command_line, options_names_and_the_order_of_tests)
{
    // Precedence shows in the pairs: three names without a mode give ERR_TOO_MANY_ARGS, so the
    // count outranks the missing mode, and {"x", "y"} gives ERR_NO_ENDIAN_MODE, so the mode is
    // tested before x is opened. Only an exact, lower-case option sets the mode, and only the
    // first one does.
    const std::vector<parse_case> cases = {
        {{}, ERR_NO_ENDIAN_MODE, MODE_UNSET},
        {{"-be"}, STATUS_OK, MODE_BIG},
        {{"-le"}, STATUS_OK, MODE_LITTLE},
        {{"-be", "-le"}, ERR_OPEN_INPUT, MODE_BIG}, // the second is a name
        {{"-le", "-be"}, ERR_OPEN_INPUT, MODE_LITTLE},
        {{"-LE"}, ERR_NO_ENDIAN_MODE, MODE_UNSET},
        {{"-l"}, ERR_NO_ENDIAN_MODE, MODE_UNSET},
        {{"-lee"}, ERR_NO_ENDIAN_MODE, MODE_UNSET},
        {{"-"}, ERR_NO_ENDIAN_MODE, MODE_UNSET},
        {{"x", "y"}, ERR_NO_ENDIAN_MODE, MODE_UNSET},
        {{"x", "y", "z"}, ERR_TOO_MANY_ARGS, MODE_UNSET},
        {{"x", "y", "z", "-le"}, ERR_TOO_MANY_ARGS, MODE_UNSET}, // the scan stops at z
        {{"-le", "x", "y", "z"}, ERR_TOO_MANY_ARGS, MODE_LITTLE},
        {{"x", "y", "-be"}, ERR_OPEN_INPUT, MODE_BIG},
        {{"no_such_file", "-le"}, ERR_OPEN_INPUT, MODE_LITTLE},
    };
    for (const parse_case& c : cases) {
        // The program name takes slot 0, as in a real argv, so {"-le", "x", "y", "z"} is passed
        // with a count of 5.
        std::vector<std::string> words = {"tailswap"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv = argv_of(words);
        std::FILE* input = stdin;
        std::FILE* output = stdout;
        // A filler that the call has to overwrite: rows that fail before any option is seen still
        // expect MODE_UNSET.
        int mode = 77;
        int status = parse_command_line(static_cast<int>(words.size()), argv.data(), &input, &output, &mode);
        // Joins the words for the failure text, because every row runs through the same three
        // checks.
        std::string shown;
        for (const std::string& w : c.words)
            shown += " " + w;
        EXPECT_EQ(status, c.status) << shown;
        EXPECT_EQ(mode, c.mode) << shown;
        EXPECT_EQ(output, stdout) << shown; // never touched: no output name opened
    }
}

TEST(report_status, messages)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {ERR_TOO_MANY_ARGS, "Parse error: too many args specified"},
        {ERR_NO_ENDIAN_MODE, "Parse error: no endian mode specified"},
        {ERR_OPEN_INPUT, "File error: failed to open specified input file"},
        {ERR_OPEN_OUTPUT, "File error: Failed to open specified output file"},
        {ERR_INITIAL_ALLOC, "Memory error: Initial malloc call failed"},
        {ERR_GROW_ALLOC, "Memory error: Subsequent realloc call failed"},
        {ERR_END_OF_DATA_32, "Data format error: End of data on 32 bit value read"},
        {1007, "Unspecified error"},
        {ERR_PAST_END, "Unspecified error"},
        {ERR_WRITE_OUTPUT, "File error: failed to write output"},
        {ERR_READ_INPUT, "File error: failed to read input"},
        {0, "Unspecified error"},
        {999, "Unspecified error"},
        {-1, "Unspecified error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tailswap_status_message(c.first), c.second) << c.first;
}

} // namespace
