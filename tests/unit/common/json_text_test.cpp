// JSON strings for the listers' --json output: every byte string, valid
// UTF-8 or not, as one valid JSON string.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/json_text.h"
#include "tests/kit/table_tests.h"

namespace {

// Raw bytes and the exact JSON text expected for them, quotes included.
struct json_case {
    const char* name;
    std::string bytes;
    std::string json;
};

const std::vector<json_case>& json_cases()
{
    static const std::vector<json_case> cases = {
        {"empty", "", "\"\""},
        {"plain", "boot.hex", "\"boot.hex\""},
        {"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control_characters", std::string("\n\t\r\x01\x1F\x7F\0", 7),
         "\"\\n\\t\\r\\u0001\\u001F\\u007F\\u0000\""},
        {"utf8_kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"lowest_two_byte_lead", "\xC2\xA3", "\"\xC2\xA3\""},
        {"highest_two_byte_lead", "\xDF\xBF", "\"\xDF\xBF\""},
        {"five_byte_form", "\xF8\x88\x80\x80\x80", "\"\\uDCF8\\uDC88\\uDC80\\uDC80\\uDC80\""},
        {"latin1_byte", "caf\xE9", "\"caf\\uDCE9\""},
        {"lone_continuation", "\x80", "\"\\uDC80\""},
        {"cut_sequence", "\xE2\x82", "\"\\uDCE2\\uDC82\""},
        {"overlong", "\xC0\xAF", "\"\\uDCC0\\uDCAF\""},
        {"overlong_three", "\xE0\x80\xAF", "\"\\uDCE0\\uDC80\\uDCAF\""},
        {"surrogate", "\xED\xA0\x80", "\"\\uDCED\\uDCA0\\uDC80\""},
        {"past_10FFFF", "\xF4\x90\x80\x80", "\"\\uDCF4\\uDC90\\uDC80\\uDC80\""},
        {"largest", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
        {"ff", "\xFF", "\"\\uDCFF\""},
    };
    return cases;
}

class json_string : public ::testing::TestWithParam<json_case> {};

TEST_P(json_string, written)
{
    // A binary stream, so the bytes read back are those written; the file goes when it is closed.
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    json_write_string(f, GetParam().bytes.data(), GetParam().bytes.size());
    // A stream needs repositioning between writing and reading.
    std::rewind(f);
    std::string got;
    // An int keeps EOF apart from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;)
        got += static_cast<char>(c);
    std::fclose(f);
    EXPECT_EQ(got, GetParam().json);
}

INSTANTIATE_TABLE_TESTS(json_string, json_cases());

} // namespace
