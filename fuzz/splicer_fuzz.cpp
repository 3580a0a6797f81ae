// splicer's copy rules on arbitrary input files. The fuzz input is split at
// the byte pair FE FF into up to six input files; its first byte can put a
// long first line in front of each file so that the fuzzed bytes start just
// before the edge of the program's read block. The program runs in-process
// (splicer_main) on files in a temporary directory.
// Properties: exit status 0 and nothing printed; the output is exactly what
// a plain model of the rules gives; it ends with the closing record and the
// line end of its last complete line; no other line of it begins "S7"; and
// every line of it is a line of an input, or an input's last line with a
// line end added.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/join_inputs.h"
#include "splicer/driver.h"
#include "tests/kit/argv.h"
#include "tests/kit/files.h"

namespace {

// Lines with their LF; a last line may lack it. The views point into text.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool is_s7(std::string_view line)
{
    return line.size() >= 2 && line[0] == 'S' && line[1] == '7';
}

// CR LF when the last complete line of the text ends so, else LF.
std::string line_end_after(const std::string& text)
{
    std::size_t lf = text.rfind('\n');
    return lf != std::string::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::string model_splice(const std::vector<std::string>& inputs)
{
    std::string out;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<std::string_view> lines = split_lines(inputs[i]);
        for (std::size_t k = i == 0 ? 0 : 1; k < lines.size(); ++k) {
            if (is_s7(lines[k]))
                break;
            out += lines[k];
        }
        if (!out.empty() && out.back() != '\n')
            out += line_end_after(out);
    }
    return out + "S70500000000FA" + line_end_after(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::string> inputs = join_inputs(data, size);
    std::vector<std::string> words = join_command(inputs);
    const std::string output = words.back();
    std::vector<char*> argv = argv_of(words);

    std::fflush(stdout);
    const long printed_before = std::ftell(stdout);
    int status = splicer_main(static_cast<int>(words.size()), argv.data());
    fuzz_check(status == 0, "the run succeeds");
    fuzz_check(printed_before < 0 || std::ftell(stdout) == printed_before, "a successful run prints nothing");
    bool exists = false;
    const std::string out = read_file(output, &exists);
    fuzz_check(exists, "the output exists");

    fuzz_check(out == model_splice(inputs), "the output is the model's");
    const std::vector<std::string_view> out_lines = split_lines(out);
    const std::string_view last = out_lines.back();
    fuzz_check(last == "S70500000000FA\n" || last == "S70500000000FA\r\n",
               "the output ends with the closing record");
    fuzz_check(last == "S70500000000FA" + line_end_after(out.substr(0, out.size() - last.size())),
               "the closing record's line end is that of the last complete line");
    // An input line without its LF (an input's last) may gain a line end.
    // Hash sets keep the check linear in the size of the inputs.
    std::unordered_set<std::string_view> input_lines;
    std::unordered_set<std::string_view> unended_lines;
    for (const std::string& input : inputs) {
        for (std::string_view line : split_lines(input))
            (line.back() == '\n' ? input_lines : unended_lines).insert(line);
    }
    for (std::size_t k = 0; k + 1 < out_lines.size(); ++k) {
        const std::string_view line = out_lines[k];
        fuzz_check(!is_s7(line), "no S7 line but the closing record");
        const std::size_t end = line.size() >= 2 && line[line.size() - 2] == '\r' ? 2 : 1;
        fuzz_check(input_lines.count(line) != 0 ||
                       unended_lines.count(line.substr(0, line.size() - end)) != 0 ||
                       (end == 2 && unended_lines.count(line.substr(0, line.size() - 1)) != 0),
                   "every output line is a line of an input");
    }
    return 0;
}
