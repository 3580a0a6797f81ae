// The Windows form of a closed standard stream: a process started without
// one or more standard handles (CreateProcess with null handles). Its C
// runtime keeps the numbers 0 to 2 for those streams and fails their
// writes, so no file the program opens takes their place and no message
// reaches an output file. The programs are started so, each in a directory
// of its own, and what they leave is checked byte for byte.
// Arguments: the paths of the programs, each found by its file name.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/kit/files.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

namespace {

// The programs' Windows paths, by name ("splicer").
std::map<std::string, std::string>& program_paths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

struct named_bytes {
    std::string name;
    std::string content;
};

struct handles_case {
    std::string name;
    std::string program; // its name, as the rows and the command line give it
    std::string words;   // the command line after the program name
    std::string missing; // the standard handles it starts without: "1", "012"
    std::vector<named_bytes> given;
    DWORD status;
    std::vector<named_bytes> expect;
    std::string err; // standard error, when it is there
};

// A handle on a file of the directory that the child inherits.
HANDLE inherited(const std::string& path, DWORD access, DWORD creation)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the case's command in `dir`; returns the exit code.
DWORD run_without_handles(const handles_case& c, const std::string& dir)
{
    HANDLE in = inherited(dir + "\\stdin", GENERIC_READ, CREATE_ALWAYS);
    HANDLE out = inherited(dir + "\\stdout", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inherited(dir + "\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = c.missing.find('0') == std::string::npos ? in : nullptr;
    si.hStdOutput = c.missing.find('1') == std::string::npos ? out : nullptr;
    si.hStdError = c.missing.find('2') == std::string::npos ? err : nullptr;
    std::string command = c.program + " " + c.words;
    PROCESS_INFORMATION pi;
    DWORD code = 9999;
    if (CreateProcessA(program_paths().at(c.program).c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                       dir.c_str(), &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    return code;
}

const std::string A = "S00700006170702E9F\nS3090000000001020304EC\nS70500000100F9\n";
const std::string B = "S0070000626F6F74A2\nS3090000100005060708C0\nS70500001000EA\n";
const std::string A_COPIED = "S00700006170702E9F\r\nS3090000000001020304EC\r\n";
const std::string JOINED = A_COPIED + "S3090000100005060708C0\r\nS70500000000FA\r\n";
// A section of 4 bytes whose payload word ends the data: the walk fails.
const std::string PAST_END = "\x02\n$A000000\n00 00 00 00 00 00 00 04 AA BB CC DD 01 02 03 04 \n\x03";
const std::string BOOT = "\x02\n$A000000\n42 4F 4F 54 00 00 00 00 \n\x03";
// A header and a data record, ended by an S7 line.
const std::string SMALL_JOIN = "S00600004844521B\nS30900002000A1A2A3A44C\nS70500000000FA\n";
constexpr DWORD FAILED = 0xFFFFFFFF; // exit status -1

const std::vector<handles_case>& cases()
{
    static const std::vector<handles_case> table = {
        // The inputs are opened before the output: the message goes
        // nowhere, and the output is as it was.
        {"splicer_no_output_handle_missing_input",
         "splicer",
         "a.s missing.s out.s",
         "1",
         {{"a.s", A}, {"out.s", "old\r\n"}},
         FAILED,
         {{"out.s", "old\r\n"}},
         ""},
        {"splicer_no_handles_missing_input",
         "splicer",
         "a.s missing.s out.s",
         "012",
         {{"a.s", A}, {"out.s", "old\r\n"}},
         FAILED,
         {{"out.s", "old\r\n"}},
         ""},
        // --check prints the problems (a.s's checksums) while the file
        // beside the output is open: they reach no file.
        {"splicer_check_no_error_handle",
         "splicer",
         "--check a.s b.s out.s",
         "2",
         {{"a.s", A}, {"b.s", B}, {"out.s", "old\r\n"}},
         1,
         {{"out.s", "old\r\n"}},
         ""},
        {"splicer_check_no_handles_clean_join",
         "splicer",
         "--check small.s out.s",
         "012",
         {{"small.s", SMALL_JOIN}, {"out.s", "old\r\n"}},
         0,
         {{"out.s", "S00600004844521B\r\nS30900002000A1A2A3A44C\r\nS70500000000FA\r\n"}},
         ""},
        {"splicer_no_handles_join",
         "splicer",
         "a.s b.s out.s",
         "012",
         {{"a.s", A}, {"b.s", B}},
         0,
         {{"out.s", JOINED}},
         ""},
        {"tailswap_no_output_or_error_handle",
         "tailswap",
         "-le in.hex out.hex",
         "12",
         {{"in.hex", PAST_END}},
         FAILED,
         {{"out.hex", ""}},
         ""},
        {"tailswap_no_input_or_error_handle",
         "tailswap",
         "-le in.hex out.hex",
         "02",
         {{"in.hex", PAST_END}},
         FAILED,
         {{"out.hex", ""}},
         ""},
        {"tableinfo_no_output_handle",
         "tableinfo",
         "boot.hex",
         "1",
         {{"boot.hex", BOOT}},
         2,
         {{"boot.hex", BOOT}},
         // The runtime's failed write sets errno, as on Linux.
         "tableinfo: standard output: Bad file descriptor\r\n"},
        {"spliceinfo_no_output_handle",
         "spliceinfo",
         "a.srec",
         "1",
         {{"a.srec", SMALL_JOIN}},
         2,
         {{"a.srec", SMALL_JOIN}},
         "spliceinfo: standard output: Bad file descriptor\r\n"},
        {"spliceinfo_no_input_or_output_handle",
         "spliceinfo",
         "a.srec",
         "01",
         {{"a.srec", SMALL_JOIN}},
         2,
         {{"a.srec", SMALL_JOIN}},
         "spliceinfo: standard output: Bad file descriptor\r\n"},
    };
    return table;
}

class standard_handles : public ::testing::TestWithParam<handles_case> {};

TEST_P(standard_handles, missing_handles_reach_no_file)
{
    const handles_case& c = GetParam();
    std::string dir = make_temp_dir();
    for (const named_bytes& f : c.given)
        write_file(dir + "/" + f.name, f.content);
    EXPECT_EQ(run_without_handles(c, dir), c.status) << "exit code";
    bool exists = false;
    for (const named_bytes& f : c.expect) {
        std::string content = read_file(dir + "/" + f.name, &exists);
        EXPECT_TRUE(exists) << f.name << " should exist";
        EXPECT_EQ(show_bytes(content), show_bytes(f.content)) << "content of " << f.name;
    }
    if (c.missing.find('2') == std::string::npos) {
        EXPECT_EQ(show_bytes(read_file(dir + "/stderr", &exists)), show_bytes(c.err)) << "standard error";
    }
    remove_tree(dir);
}

INSTANTIATE_TABLE_TESTS(standard_handles, cases());

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Wine reaches the build's Unix paths through drive Z:.
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        if (!path.empty() && path[0] == '/')
            path = "Z:" + path;
        for (char& ch : path)
            if (ch == '/')
                ch = '\\';
        std::string name = path.substr(path.find_last_of('\\') + 1);
        if (name.size() > 4 && name.substr(name.size() - 4) == ".exe")
            name.resize(name.size() - 4);
        program_paths()[name] = path;
    }
    for (const handles_case& c : cases()) {
        if (program_paths().count(c.program) == 0) {
            std::fprintf(stderr, "usage: %s program...: %s is not among them\n", argv[0], c.program.c_str());
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
