// tableinfo against tailswap on arbitrary text. The text is written to a
// file; "tailswap -be" runs on it in-process (its main, with its message
// line on standard error caught), and tableinfo's listing function lists the
// same file to memory. Properties: the table is good exactly when tailswap
// succeeds; the listing's verdict line is "end:" then, else "broken:" with
// the very message tailswap printed; the rows name exactly the tail words
// that "-le" reverses, by the table model; and there is no finding exactly
// when the text is in the writer's layout up to blanks and line ends, with
// no line of more or fewer pairs than the lines around it, by a model of
// that layout here; and the --json object of the same input is
// valid JSON that says the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/image_types.h"
#include "common/lister_command_line.h"
#include "fuzz/fuzz_check.h"
#include "tableinfo/listing.h"
#include "tailswap/driver.h"
#include "tests/kit/argv.h"
#include "tests/kit/files.h"
#include "tests/kit/json_value.h"
#include "tests/kit/table_model.h"

namespace {

// Points a standard stream's descriptor at a file; returns the descriptor
// that held it before.
int redirect(int target, const std::string& path)
{
    int saved = dup(target);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    fuzz_check(saved >= 0 && fd >= 0, "standard stream redirected");
    dup2(fd, target);
    close(fd);
    return saved;
}

void restore(int target, int saved)
{
    dup2(saved, target);
    close(saved);
}

// Runs tailswap -be on the file; returns its exit status and sets what it
// printed on standard error. The image goes to standard output, not to a
// named file: a failed run leaves a named output open, as the program
// does, and in-process those streams would pile up until no file opens.
int run_tailswap(const std::string& input, std::string* err)
{
    const std::string err_path = scratch_dir() + "/err";
    std::fflush(stdout);
    std::fflush(stderr);
    int saved_out = redirect(1, scratch_dir() + "/out.hex");
    int saved_err = redirect(2, err_path);
    std::vector<std::string> words = {"tailswap", "-be", input};
    std::vector<char*> argv = argv_of(words);
    int status = tailswap_main(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    restore(2, saved_err);
    restore(1, saved_out);
    bool exists = false;
    *err = read_file(err_path, &exists);
    return status;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    fuzz_check(start == text.size(), "the listing ends with a line end");
    return lines;
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether a data line stands uneven in a regular layout: of the lines that
// hold pairs, up to the ETX, the first gives the width; the layout is
// regular when every line but the first and the last has that width or
// stands alone between two lines of it, and those are the uneven lines.
bool has_uneven_line(const std::vector<std::size_t>& pairs)
{
    std::vector<std::size_t> lines;
    for (std::size_t n : pairs)
        if (n != 0)
            lines.push_back(n);
    bool uneven = false;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i] == lines[0])
            continue;
        if (lines[i - 1] != lines[0] || lines[i + 1] != lines[0])
            return false;
        uneven = true;
    }
    return uneven;
}

// The writer's layout, loosened only where the reader takes the same bytes:
// line 1 the STX alone, line 2 the address line "$A000000" (each may end
// in CR LF); then runs of upper-case hex digits of
// even length between blanks (space, tab) and line ends (LF, CR), up to the
// first ETX, and after it blanks and line ends only; no uneven line.
bool in_writer_layout(const std::string& text)
{
    const std::size_t lf1 = text.find('\n');
    if (lf1 == std::string::npos)
        return false;
    const std::string line1 = text.substr(0, lf1);
    if (line1 != "\x02" && line1 != "\x02\r")
        return false;
    const std::size_t lf2 = text.find('\n', lf1 + 1);
    if (lf2 == std::string::npos)
        return false;
    const std::string line2 = text.substr(lf1 + 1, lf2 - lf1 - 1);
    if (line2 != "$A000000" && line2 != "$A000000\r")
        return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    std::size_t run = 0;
    std::vector<std::size_t> pairs = {0};
    std::size_t k = lf2 + 1;
    for (; k < text.size() && text[k] != '\x03'; ++k) {
        if (digit(text[k])) {
            ++run;
            continue;
        }
        if (!blank(text[k]) || run % 2 != 0)
            return false;
        pairs.back() += run / 2;
        run = 0;
        if (text[k] == '\n')
            pairs.push_back(0);
    }
    if (k == text.size() || run % 2 != 0)
        return false;
    pairs.back() += run / 2;
    for (++k; k < text.size(); ++k)
        if (!blank(text[k]))
            return false;
    return !has_uneven_line(pairs);
}

bool is_finding_line(const std::string& line)
{
    unsigned long long row = 0, column = 0;
    char kind[24] = "";
    int used = 0;
    return std::sscanf(line.c_str(), "%llu:%llu: %23[a-z-]: %n", &row, &column, kind, &used) == 3 &&
           used > 0 && row >= 1 && column >= 1;
}

// The listing of the file, as text, quiet text or JSON; *verdict is its
// exit status.
std::string list_to_memory(const std::string& path, int json, list_result* result, int* verdict,
                           int quiet = 0)
{
    char* text = nullptr;
    std::size_t text_size = 0;
    std::FILE* out = open_memstream(&text, &text_size);
    std::FILE* in = std::fopen(path.c_str(), "r");
    fuzz_check(out != nullptr && in != nullptr, "streams open");
    const list_form form{0, json, quiet, 0};
    *verdict = list_stream(in, out, nullptr, &form, result);
    std::fclose(out);
    const std::string listing(text, text_size);
    std::free(text);
    return listing;
}

// The bytes as tailswap's reader gives them.
std::vector<unsigned char> read_image(const std::string& path)
{
    std::uint32_t count = 0;
    int status = -1;
    std::FILE* in = std::fopen(path.c_str(), "r");
    fuzz_check(in != nullptr, "the input opens");
    unsigned char* image = read_hex_image(in, &count, &status, nullptr);
    fuzz_check(image != nullptr, "the input reads");
    std::vector<unsigned char> bytes(image, image + count);
    release_image_block(image);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = scratch_dir() + "/in.hex";
    write_file(input, std::string(reinterpret_cast<const char*>(data), size));

    std::string err;
    const int tailswap_status = run_tailswap(input, &err);

    list_result result;
    int verdict = -1;
    const std::string listing = list_to_memory(input, 0, &result, &verdict);
    list_result json_result;
    int json_verdict = -1;
    const std::string json = list_to_memory(input, 1, &json_result, &json_verdict);
    fuzz_check(json_verdict == verdict, "the same exit status with --json");
    json_value object;
    std::string json_error;
    fuzz_check(parse_json(json, &object, &json_error), "the --json object is valid JSON");
    fuzz_check((object["broken"].kind == json_value::NUL) == (tailswap_status == 0),
               "broken is null exactly when tailswap succeeds");
    fuzz_check(object["findings"].items.size() + object["findings_not_listed"].whole() == result.findings,
               "the JSON holds every finding");
    if (tailswap_status != 0)
        fuzz_check("tailswap: " + object["broken"]["tailswap_message"].text + "\n" == err,
                   "tailswap_message is the message tailswap printed");

    fuzz_check(result.read_status == STATUS_OK, "the text reads");
    const int status = result.walk_status;
    fuzz_check((status == STATUS_OK) == (tailswap_status == 0),
               "the table is good exactly when tailswap succeeds");
    const std::string original(reinterpret_cast<const char*>(data), size);
    fuzz_check((result.findings == 0) == in_writer_layout(original),
               "no finding exactly when the text is in the writer's layout up to blanks and line ends");
    fuzz_check(verdict ==
                   (status == STATUS_OK && result.findings == 0 ? LISTER_EXIT_GOOD : LISTER_EXIT_PROBLEM),
               "the exit status says the table and the findings");

    const std::vector<std::string> lines = lines_of(listing);
    fuzz_check(lines.size() >= 2 && starts_with(lines[0], "image: "), "a listing opens with the image line");
    std::size_t verdict_line = 1;
    while (verdict_line < lines.size() && !starts_with(lines[verdict_line], "end: ") &&
           !starts_with(lines[verdict_line], "broken: "))
        ++verdict_line;
    fuzz_check(verdict_line < lines.size(), "a listing has its verdict line");
    const std::string& last = lines[verdict_line];
    if (status == STATUS_OK) {
        fuzz_check(err.empty(), "tailswap prints nothing on success");
        fuzz_check(starts_with(last, "end: count word 0 at byte "), "a valid table's listing ends with end:");
    } else {
        const std::string message = std::string("tailswap: ") + status_message(status);
        fuzz_check(err == message + "\n", "tailswap printed the message tableinfo names");
        fuzz_check(starts_with(last, "broken: ") && ends_with(last, "; " + message),
                   "a broken table's listing ends with broken: and the message");
    }
    std::size_t finding_lines = 0;
    for (std::size_t k = verdict_line + 1; k < lines.size(); ++k) {
        if (k + 1 == lines.size() && starts_with(lines[k], "more: "))
            break;
        fuzz_check(is_finding_line(lines[k]),
                   "after the verdict, findings one a line: LINE:COLUMN: kind: text");
        ++finding_lines;
    }
    fuzz_check((finding_lines == 0) == (result.findings == 0), "the findings are listed");

    list_result quiet_result;
    int quiet_verdict = -1;
    const std::string quiet = list_to_memory(input, 0, &quiet_result, &quiet_verdict, 1);
    std::string problem_lines;
    for (std::size_t k = verdict_line + (status == STATUS_OK ? 1 : 0); k < lines.size(); ++k)
        problem_lines += lines[k] + "\n";
    fuzz_check(quiet == problem_lines && quiet_verdict == verdict,
               "quiet is the broken line and what follows it, with the same exit status");

    // Rows: number, offset, count, companion, words, tail, stored, as-le.
    const std::vector<unsigned char> bytes = read_image(input);
    const table_model_result model =
        model_section_table(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    fuzz_check(model.status == status, "the listing's verdict is the table model's");
    fuzz_check(verdict_line == 1 || starts_with(lines[1], "section     offset"),
               "rows come under their heading");
    std::vector<std::uint64_t> reversed;
    for (std::size_t k = 2; k < verdict_line; ++k) {
        unsigned long number = 0, offset = 0, count = 0, words = 0, tail = 0;
        char stored[16] = "", little[16] = "";
        fuzz_check(std::sscanf(lines[k].c_str(), "%lu %lu %lu %*8s %lu %lu %15s %15s", &number, &offset,
                               &count, &words, &tail, stored, little) == 7,
                   "a row has its eight columns");
        fuzz_check(number == k - 1 && words == count / 4 && tail == count % 4,
                   "a row's number, words and tail");
        if (tail != 0 && std::strchr(stored, '.') == nullptr)
            reversed.push_back(offset + 8 + 4 * words);
    }
    fuzz_check(reversed == model.swapped, "the rows show exactly the tail words -le reverses");
    return 0;
}
