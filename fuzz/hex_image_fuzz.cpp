// Arbitrary text through the reader, the walk in both modes and the writer.
// Properties: the reader decodes as a plain model of the format does, with
// an observer too, which hears of every byte taken, in order; the
// walk's status is one of its three and the same in both modes; "-be"
// changes no byte; "-le" reverses exactly the tail words the table model
// names and touches nothing at or beyond the byte count; the writer's text
// has the fixed layout and reads back to the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/hex_writer.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "fuzz/fuzz_check.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_model.h"

namespace {

// A stream that reads the bytes; in memory for speed, a file where
// fmemopen refuses (size 0).
std::FILE* open_bytes(const unsigned char* data, std::size_t size, std::vector<unsigned char>* keep)
{
    keep->assign(data, data + size);
    std::FILE* f = size != 0 ? fmemopen(keep->data(), size, "r") : nullptr;
    return f != nullptr ? f : stream_of(std::string(data, data + size));
}

// Reads bytes as the program does; the block is the reader's own.
std::vector<unsigned char> read_all(const unsigned char* data, std::size_t size)
{
    std::vector<unsigned char> keep;
    std::uint32_t count = 0;
    int status = -1;
    unsigned char* image = read_hex_image(open_bytes(data, size, &keep), &count, &status, nullptr);
    fuzz_check(status == STATUS_OK && image != nullptr, "reading from memory succeeds");
    std::vector<unsigned char> bytes(image, image + count);
    release_image_block(image);
    return bytes;
}

// An observer that counts the bytes told in runs of pairs, checking their order.
void count_pairs(void* context, const hex_text_report* report)
{
    std::uint32_t* told = static_cast<std::uint32_t*>(context);
    if (report->event != HEX_TEXT_PAIRS)
        return;
    fuzz_check(report->byte == *told && report->count != 0, "runs of pairs come in order");
    *told += report->count;
}

std::vector<unsigned char> read_observed(const unsigned char* data, std::size_t size)
{
    std::vector<unsigned char> keep;
    std::uint32_t count = 0;
    std::uint32_t told = 0;
    int status = -1;
    const hex_text_observer observer{count_pairs, &told};
    hex_read_options options = HEX_READ_DEFAULT;
    options.observer = &observer;
    unsigned char* image = read_hex_image(open_bytes(data, size, &keep), &count, &status, &options);
    fuzz_check(status == STATUS_OK && image != nullptr, "an observed read from memory succeeds");
    fuzz_check(told == count, "every byte taken is told");
    std::vector<unsigned char> bytes(image, image + count);
    release_image_block(image);
    return bytes;
}

// The walk on an exact-size heap copy (so that the sanitizer sees any access
// past the data) followed by guard bytes the walk must not touch.
int walk_copy(const std::vector<unsigned char>& bytes, int mode, std::vector<unsigned char>* result)
{
    constexpr std::size_t GUARD = 8;
    const std::uint32_t count = static_cast<std::uint32_t>(bytes.size());
    std::vector<unsigned char> guarded(bytes);
    guarded.resize(bytes.size() + GUARD, 0xA5);
    int status = walk_section_table(mode, guarded.data(), count);
    for (std::size_t i = 0; i < GUARD; ++i)
        fuzz_check(guarded[count + i] == 0xA5, "the walk touches nothing beyond the byte count");
    guarded.resize(count);
    *result = guarded;
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> bytes = read_all(data, size);
    fuzz_check(bytes == model_decode(data, size), "the reader decodes as the model does");
    fuzz_check(read_observed(data, size) == bytes, "an observed read decodes the same bytes");

    std::vector<unsigned char> big;
    std::vector<unsigned char> little;
    int big_status = walk_copy(bytes, MODE_BIG, &big);
    int little_status = walk_copy(bytes, MODE_LITTLE, &little);
    fuzz_check(big_status == STATUS_OK || big_status == ERR_END_OF_DATA_32 || big_status == ERR_PAST_END,
               "the walk's status is one of its three");
    fuzz_check(big_status == little_status, "the mode does not change the walk's status");
    const std::uint32_t count = static_cast<std::uint32_t>(bytes.size());
    fuzz_check(big_status == model_section_table(bytes.data(), count).status,
               "the walk's status is the model's");
    fuzz_check(big == bytes, "-be changes no byte");
    fuzz_check(little == model_walk_result(bytes.data(), count, MODE_LITTLE),
               "-le reverses exactly the tail words");

    // The writer closes the stream, which fixes the buffer and its size.
    char* text = nullptr;
    std::size_t text_size = 0;
    std::FILE* out = open_memstream(&text, &text_size);
    fuzz_check(out != nullptr, "open_memstream");
    fuzz_check(write_hex_image(out, little.data(), count, VECTOR_PATH_FASTEST) == STATUS_OK,
               "writing to memory succeeds");
    const std::string written(text, text_size);
    std::free(text);
    fuzz_check(written == hex_layout(std::string(little.begin(), little.end())), "the writer's layout");
    fuzz_check(read_all(reinterpret_cast<const unsigned char*>(written.data()), written.size()) == little,
               "the written text reads back to the same bytes");
    return 0;
}
