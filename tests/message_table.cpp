// Prints every message a program can print, one a line, from the program's
// message tables, for the check that its manual page holds each of them:
//   message_table splicer|tailswap|tableinfo|spliceinfo

#include <cstdio>
#include <cstring>
#include <string>

#include "ascii_hex/status_messages.h"
#include "common/lister_command_line.h"
#include "spliceinfo/join_model.h"
#include "spliceinfo/map_picture.h"
#include "spliceinfo/region_table.h"
#include "splicer/driver.h"
#include "tableinfo/text_findings.h"
#include "tailswap/command_line_status.h"

namespace {

// A message without the line end its format may have.
void print_message(const char* message)
{
    std::size_t length = std::strlen(message);
    if (length > 0 && message[length - 1] == '\n')
        --length;
    std::printf("%.*s\n", static_cast<int>(length), message);
}

void print_status_messages()
{
    for (std::size_t i = 0; i < STATUS_TEXT_COUNT; ++i)
        print_message(STATUS_TEXTS[i].text);
    print_message(STATUS_UNSPECIFIED);
}

void print_lister_messages()
{
    for (const char* message : LISTER_MESSAGES)
        print_message(message);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string program = argc == 2 ? argv[1] : "";
    if (program == "splicer") {
        for (const char* message : SPLICER_MESSAGES)
            print_message(message);
    } else if (program == "tailswap") {
        for (std::size_t i = 0; i < COMMAND_LINE_TEXT_COUNT; ++i)
            print_message(COMMAND_LINE_TEXTS[i].text);
        print_status_messages();
    } else if (program == "tableinfo") {
        print_status_messages();
        print_lister_messages();
        for (int kind = FINDING_HEADER; kind <= FINDING_NO_ETX; ++kind)
            print_message(finding_kind_name(kind));
    } else if (program == "spliceinfo") {
        // Its usage line is its own, with its own options.
        for (const char* message : LISTER_MESSAGES)
            if (message != LISTER_USAGE)
                print_message(message);
        for (const char* message : REGION_MESSAGES)
            print_message(message);
        print_message(MAP_WITH_JSON);
        print_message(MAP_WITH_QUIET);
        for (int kind = 0; kind < KIND_COUNT; ++kind)
            print_message(kind_name(static_cast<entry_kind>(kind)));
    } else {
        std::fprintf(stderr, "usage: message_table splicer|tailswap|tableinfo|spliceinfo\n");
        return 2;
    }
    return 0;
}
