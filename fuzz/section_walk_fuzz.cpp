// The walk alone on arbitrary bytes, held against the table model: the same
// status, the same bytes after "-be" (none changed) and "-le" (exactly the
// model's tail words reversed), nothing changed at or beyond the byte
// count, and read_word32 at any cursor exact about its bounds.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "fuzz/fuzz_check.h"
#include "tests/kit/table_model.h"

namespace {

// The walk on an exact-size heap copy, so that the sanitizer sees any
// access past the buffer; the walk is told of only `count` of its bytes.
std::vector<unsigned char> walk_heap_copy(const std::uint8_t* data, std::size_t size, std::uint32_t count,
                                          int mode, int* status)
{
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(size != 0 ? size : 1));
    fuzz_check(copy != nullptr, "malloc");
    if (size != 0)
        std::memcpy(copy, data, size);
    *status = walk_section_table(mode, copy, count);
    fuzz_check(size == count || std::memcmp(copy + count, data + count, size - count) == 0,
               "nothing changes at or beyond the byte count");
    std::vector<unsigned char> result(copy, copy + count);
    std::free(copy);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The last byte, when there is one, also hides up to 7 bytes from the
    // walk, which must then leave them alone.
    std::size_t hidden = size != 0 ? data[size - 1] % 8 : 0;
    if (hidden > size)
        hidden = size;
    const std::uint32_t count = static_cast<std::uint32_t>(size - hidden);

    const table_model_result model = model_section_table(data, count);
    int big_status = -1;
    int little_status = -1;
    std::vector<unsigned char> big = walk_heap_copy(data, size, count, MODE_BIG, &big_status);
    std::vector<unsigned char> little = walk_heap_copy(data, size, count, MODE_LITTLE, &little_status);
    fuzz_check(big_status == model.status, "-be status is the model's");
    fuzz_check(little_status == model.status, "-le status is the model's");
    fuzz_check(big == std::vector<unsigned char>(data, data + count), "-be changes no byte");
    fuzz_check(little == model_walk_result(data, count, MODE_LITTLE), "-le reverses exactly the tail words");

    // read_word32 at a cursor taken from the data, near the end or anywhere.
    if (size >= 2) {
        std::uint32_t cursor = data[0] % 2 != 0 ? count - (data[1] % 8 < count ? data[1] % 8 : count)
                                                : std::uint32_t{data[1]} * 0x01010101u;
        const std::uint32_t before = cursor;
        int status = -1;
        std::uint32_t word = read_word32(data, count, &cursor, &status);
        if (std::uint64_t{before} + 4 <= count) {
            fuzz_check(status == STATUS_OK && cursor == before + 4, "read_word32 inside the data");
            std::uint32_t expected = std::uint32_t{data[before]} << 24 |
                                     std::uint32_t{data[before + 1]} << 16 |
                                     std::uint32_t{data[before + 2]} << 8 | data[before + 3];
            fuzz_check(word == expected, "read_word32 is big-endian");
        } else {
            fuzz_check(status == ERR_END_OF_DATA_32 && word == 0 && cursor == before,
                       "read_word32 past the data changes nothing");
        }
    }
    return 0;
}
