// The file kit the programs use: the checked close of an output, the
// refusals of an input, and file identity.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/file_identity.h"
#include "common/input_open.h"
#include "common/output_close.h"
#include "tests/kit/files.h"

namespace {

// What is still buffered fails only when it is flushed; the close must say
// so, on runtimes whose fclose hides a failed flush too. Under Wine,
// /dev/full is reached through drive Z:.
TEST(close_output, buffered_write_to_full_device_fails)
{
    std::FILE* f = std::fopen("/dev/full", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fputs("a line that stays in the buffer\n", f) >= 0, true);
    EXPECT_EQ(close_output(f), -1);
}

TEST(close_output, written_file_succeeds)
{
    std::string path = scratch_dir() + "/file_kit_close.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("text\n", f);
    EXPECT_EQ(close_output(f), 0);
    std::remove(path.c_str());
}

// Equal file numbers on two volumes are two files.
TEST(file_identity, volume_and_index_both_count)
{
    file_identity a = {1, 7, 42};
    file_identity same = {1, 7, 42};
    file_identity other_volume = {1, 8, 42};
    file_identity other_index = {1, 7, 43};
    file_identity unknown = {0, 7, 42};
    EXPECT_EQ(same_file(&a, &same), 1);
    EXPECT_EQ(same_file(&a, &other_volume), 0);
    EXPECT_EQ(same_file(&a, &other_index), 0);
    EXPECT_EQ(same_file(&unknown, &unknown), 0);
}

TEST(open_input, refusals_in_order)
{
    std::string dir = scratch_dir() + "/";
    std::string path = dir + "file_kit_input.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    std::FILE* in = nullptr;
    EXPECT_EQ(open_input((dir + "file_kit_missing.txt").c_str(), nullptr, &in), INPUT_NOT_OPENED);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(open_input(dir.c_str(), nullptr, &in), INPUT_NOT_OPENED);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(open_input(path.c_str(), path.c_str(), &in), INPUT_IS_OUTPUT);
    EXPECT_EQ(in, nullptr);
    ASSERT_EQ(open_input(path.c_str(), (dir + "file_kit_missing.txt").c_str(), &in), INPUT_OPENED);
    ASSERT_NE(in, nullptr);
    std::fclose(in);
    std::remove(path.c_str());
}

} // namespace
