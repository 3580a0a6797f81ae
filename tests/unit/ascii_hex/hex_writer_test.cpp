// The ASCII-hex writer's exact layout, its round trip through the reader,
// and its write errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/hex_writer.h"
#include "ascii_hex/image_types.h"
#include "tests/kit/block_edges.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/text.h"
#include "tests/unit/ascii_hex/code_paths.h"

namespace {

using bytes = std::vector<unsigned char>;

std::string temp_path()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return scratch_dir() + "/hex_writer_" + info->name() + ".txt";
}

std::string written(const bytes& image, int* status, int vector_path = VECTOR_PATH_AVX2)
{
    std::string path = temp_path();
    std::FILE* f = std::fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    *status = write_hex_image(f, image.data(), static_cast<std::uint32_t>(image.size()), vector_path);
    bool exists = false;
    std::string text = read_file(path, &exists);
    std::remove(path.c_str());
    return text;
}

// A text stream on Windows writes each LF as CR LF.
std::string platform_text(const std::string& text)
{
#ifdef _WIN32
    return with_crlf(text);
#else
    return text;
#endif
}

// The modelled text of the image's bytes.
std::string layout_of(const bytes& image)
{
    return hex_layout(std::string(image.begin(), image.end()));
}

bytes counting(std::size_t n)
{
    bytes image(n);
    for (std::size_t i = 0; i < n; ++i)
        image[i] = static_cast<unsigned char>(i);
    return image;
}

const std::string HEAD = "\x02\n$A000000\n";
const std::string LINE_24 = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17\n";

struct layout_case {
    const char* name;
    bytes image;
    std::string text;
};

TEST(writer_layout, exact_text)
{
    const std::vector<layout_case> cases = {
        {"empty", {}, HEAD + "\n\x03"},
        {"two_bytes", {0x12, 0xAB}, HEAD + "12 AB \n\x03"},
        {"one_full_line", counting(24), HEAD + LINE_24 + "\n\x03"},
        {"full_line_and_one", counting(25), HEAD + LINE_24 + "18 \n\x03"},
        {"high_values", {0xFF, 0x00, 0x9F}, HEAD + "FF 00 9F \n\x03"},
    };
    for (const vector_path_row& way : vector_paths_here()) {
        for (const layout_case& c : cases) {
            int status = -5;
            EXPECT_EQ(written(c.image, &status, way.path), platform_text(c.text))
                << way.name << " " << c.name;
            EXPECT_EQ(status, STATUS_OK) << way.name << " " << c.name;
        }
    }
}

// Every length up to a few groups of bytes, so that each way through the
// encoder (whole groups of 32 and 16, a short rest, line ends inside and
// between groups) meets every byte value, on every path. The model gives
// what "%02X" and a separator written for each byte give.
TEST(writer_layout, same_text_as_one_formatted_write_per_byte)
{
    for (const vector_path_row& way : vector_paths_here()) {
        for (std::size_t n = 0; n <= 200; ++n) {
            bytes image(n);
            for (std::size_t i = 0; i < n; ++i)
                image[i] = static_cast<unsigned char>(i * 37 + n);
            int status = -5;
            ASSERT_EQ(written(image, &status, way.path), platform_text(layout_of(image)))
                << way.name << " " << n;
            ASSERT_EQ(status, STATUS_OK) << way.name << " " << n;
        }
    }
}

// Larger than the writer's internal block, so block edges are crossed.
TEST(writer_layout, reads_back_to_the_same_bytes)
{
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{23}, std::size_t{48},
                          std::size_t{70001}, std::size_t{IMAGE_CHUNK} + 5}) {
        bytes image(n);
        unsigned state = 12345;
        for (unsigned char& b : image) {
            state = state * 1103515245u + 12345u;
            b = static_cast<unsigned char>(state >> 16);
        }
        std::string path = temp_path();
        std::FILE* out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(write_hex_image(out, image.data(), static_cast<std::uint32_t>(n), VECTOR_PATH_FASTEST),
                  STATUS_OK);

        std::FILE* in = std::fopen(path.c_str(), "r");
        ASSERT_NE(in, nullptr);
        std::uint32_t count = 0;
        int status = -5;
        unsigned char* block = read_hex_image(in, &count, &status, nullptr);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(status, STATUS_OK);
        EXPECT_EQ(bytes(block, block + count), image) << n;
        release_image_block(block);
        std::remove(path.c_str());
    }
}

// Under Wine too: /dev/full is reached through drive Z:.
TEST(writer_errors, full_device_is_a_write_error)
{
    std::FILE* f = std::fopen("/dev/full", "w");
    ASSERT_NE(f, nullptr);
    bytes image = counting(10);
    EXPECT_EQ(write_hex_image(f, image.data(), 10, VECTOR_PATH_FASTEST), ERR_WRITE_OUTPUT);
}

} // namespace

namespace {

// The writer gathers its text in blocks of IO_BLOCK_SIZE characters; the
// cases end its text at the first block's edge and one pair either side.

TEST(writer_block_edges, text_ending_at_the_block_edge_is_whole)
{
    for (const vector_path_row& way : vector_paths_here()) {
        for (std::size_t n : {WRITE_EDGE_BYTES - 1, WRITE_EDGE_BYTES, WRITE_EDGE_BYTES + 1}) {
            bytes image(n);
            for (std::size_t i = 0; i < n; ++i)
                image[i] = static_cast<unsigned char>(i * 13 + 7);
            int status = -5;
            std::string text = written(image, &status, way.path);
            EXPECT_EQ(status, STATUS_OK) << way.name << " " << n;
            EXPECT_EQ(text.size(), platform_text(layout_of(image)).size()) << way.name << " " << n;
            EXPECT_TRUE(text == platform_text(layout_of(image))) << way.name << " " << n << " bytes";
        }
    }
}

} // namespace
