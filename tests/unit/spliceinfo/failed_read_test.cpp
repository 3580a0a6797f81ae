// An input whose read fails after some lines have arrived: the lines read
// whole are scanned and shown, the listing says the read failed, and
// nothing says the input was copied to its end.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/types.h>

#include "common/block_size.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/listing.h"

namespace {

#if defined(__GLIBC__)
// A stream that gives `text` in one read, then fails with EIO.
struct failing_source {
    const char* text;
    bool given;
};

ssize_t read_then_fail(void* cookie, char* buffer, size_t size)
{
    failing_source* source = static_cast<failing_source*>(cookie);
    if (source->given) {
        errno = EIO;
        return -1;
    }
    source->given = true;
    const size_t n = std::strlen(source->text) < size ? std::strlen(source->text) : size;
    std::memcpy(buffer, source->text, n);
    return static_cast<ssize_t>(n);
}
#endif

TEST(failed_read, shows_the_lines_read_before)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the failing stream is made with glibc's fopencookie";
#else
    // Two whole lines and the start of a third, cut short by the failure.
    failing_source source{"S00600004844521B\nS30900002000A1A2A3A44C\nS309000020", false};
    cookie_io_functions_t io{read_then_fail, nullptr, nullptr, nullptr};
    std::FILE* in = fopencookie(&source, "r", io);
    ASSERT_NE(in, nullptr);
    static char block[IO_BLOCK_SIZE];
    join_model model;
    init_join_model(&model);
    join_line_end state = JOIN_START;
    const int input = add_input(&model, "a.srec", 1);
    ASSERT_EQ(input, 0);
    EXPECT_EQ(scan_input(in, &model, input, false, block, &state), EIO);
    std::fclose(in);
    // As the driver marks an input whose read failed.
    model.inputs[0].opened = true;
    model.inputs[0].error_number = EIO;
    finish_join_model(&model);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    write_listing(out, &model, 0);
    write_json(out, &model);
    std::fclose(out);
    const std::string listing(text, size);
    std::free(text);
    EXPECT_NE(listing.find("  lines        2, then the read failed\n  header       \"HDR\"\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("  stop         none before the read failed\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("  ranges       00002000-00002003          4 bytes\n"), std::string::npos)
        << listing;
    EXPECT_EQ(listing.find("copied to its end"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("not-a-record"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\"error\": \"Input/output error\""), std::string::npos) << listing;
    free_join_model(&model);
#endif
}

} // namespace
