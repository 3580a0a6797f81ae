// tableinfo against tailswap on arbitrary text. The text is written to a
// file; "tailswap -be" runs on it in-process (its main, with its message
// line on standard error caught), and tableinfo's listing function lists the
// same file to memory. Properties: tableinfo succeeds exactly when tailswap
// does; a listing ends with "end:" then, else with "broken:" and the very
// message tailswap printed; and the rows name exactly the tail words that
// "-le" reverses, by the table model.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "../tableinfo/listing.h"
#include "../tailswap/driver.h"
#include "../tailswap/hex_reader.h"
#include "../tailswap/image_types.h"
#include "../tests/kit/argv.h"
#include "../tests/kit/files.h"
#include "fuzz_check.h"
#include "../tests/kit/table_model.h"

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
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The bytes as tailswap's reader gives them.
std::vector<unsigned char> read_image(const std::string& path)
{
    std::uint32_t count = 0;
    int status = -1;
    std::FILE* in = std::fopen(path.c_str(), "r");
    fuzz_check(in != nullptr, "the input opens");
    unsigned char* image = read_hex_image(in, &count, &status);
    fuzz_check(image != nullptr, "the input reads");
    std::vector<unsigned char> bytes(image, image + count);
    std::free(image);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = scratch_dir() + "/in.hex";
    write_file(input, std::string(reinterpret_cast<const char*>(data), size));

    std::string err;
    const int tailswap_status = run_tailswap(input, &err);

    char* text = nullptr;
    std::size_t text_size = 0;
    std::FILE* out = open_memstream(&text, &text_size);
    std::FILE* in = std::fopen(input.c_str(), "r");
    fuzz_check(out != nullptr && in != nullptr, "streams open");
    const int status = list_stream(in, out, nullptr);
    std::fclose(out);
    const std::string listing(text, text_size);
    std::free(text);

    fuzz_check((status == STATUS_OK) == (tailswap_status == 0), "tableinfo succeeds exactly when tailswap does");
    const std::vector<std::string> lines = lines_of(listing);
    fuzz_check(lines.size() >= 2 && starts_with(lines[0], "image: "), "a listing opens with the image line");
    const std::string& last = lines.back();
    if (status == STATUS_OK) {
        fuzz_check(err.empty(), "tailswap prints nothing on success");
        fuzz_check(starts_with(last, "end: count word 0 at byte "), "a valid table's listing ends with end:");
    } else {
        const std::string message = std::string("tailswap: ") + status_message(status);
        fuzz_check(err == message + "\n", "tailswap printed the message tableinfo names");
        fuzz_check(starts_with(last, "broken: ") && ends_with(last, "; " + message),
                   "a broken table's listing ends with broken: and the message");
    }

    // Rows: number, offset, count, companion, words, tail, stored, as -le.
    const std::vector<unsigned char> bytes = read_image(input);
    const table_model_result model = model_section_table(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    fuzz_check(model.status == status, "the listing's verdict is the table model's");
    fuzz_check(lines.size() == 2 || starts_with(lines[1], "section     offset"), "rows come under their heading");
    std::vector<std::uint64_t> reversed;
    for (std::size_t k = 2; k + 1 < lines.size(); ++k) {
        unsigned long number = 0, offset = 0, count = 0, words = 0, tail = 0;
        char stored[16] = "", little[16] = "";
        fuzz_check(std::sscanf(lines[k].c_str(), "%lu %lu %lu %*8s %lu %lu %15s %15s", &number, &offset, &count,
                               &words, &tail, stored, little) == 7,
                   "a row has its eight columns");
        fuzz_check(number == k - 1 && words == count / 4 && tail == count % 4, "a row's number, words and tail");
        if (tail != 0 && std::strchr(stored, '.') == nullptr)
            reversed.push_back(offset + 8 + 4 * words);
    }
    fuzz_check(reversed == model.swapped, "the rows show exactly the tail words -le reverses");
    return 0;
}
