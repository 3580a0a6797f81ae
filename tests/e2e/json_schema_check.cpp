/*
 * Runs a Python script as a child process to hold a program's JSON output to a schema file found
 * by the program's own name. Whether python3 and the script work is probed once per process and
 * remembered; where they do not, or there is no schema, the expectation returns without a failure.
 * Documents and the script's output pass through files in temporary directories, and what the
 * script printed becomes the error text.
 */
#include "tests/e2e/json_schema_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "tests/kit/files.h"

#ifndef FWIMAGE_SOURCE_DIR
#error "FWIMAGE_SOURCE_DIR is set by the build: the top of the source tree"
#endif

namespace {

const std::string CHECK = std::string(FWIMAGE_SOURCE_DIR) + "/tests/e2e/json_schema_check.py";

// Runs the check with these words; its exit status, and what it printed.
int run_check(const std::string& words, std::string* said)
{
    const std::string dir = make_temp_dir();
    const std::string said_path = dir + "/said";
    const int status =
        std::system(("python3 '" + CHECK + "' " + words + " > '" + said_path + "' 2>&1").c_str());
    bool exists = false;
    *said = read_file(said_path, &exists);
    remove_tree(dir);
    // -1 stands for a failed system() or a shell ended by a signal, so neither is taken for the 0
    // of a valid document.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string json_schema_of(const e2e_target& target)
{
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    std::string name = target.program.substr(target.program.rfind('/') + 1);
    if (target.windows)
        name.resize(name.size() - 4); // ".exe"
    const std::string schema = std::string(FWIMAGE_SOURCE_DIR) + "/" + name + "/" + name + ".schema.json";
    bool exists = false;
    read_file(schema, &exists);
    return exists ? schema : "";
}

const std::string& json_schema_skip_reason()
{
    static const std::string reason = [] {
        if (!installed("python3"))
            return std::string("python3 is not installed");
        std::string said;
        const int status = run_check("--probe", &said);
        return status == 0 ? std::string() : said.empty() ? "the probe of jsonschema failed" : said;
    }();
    return reason;
}

std::string json_schema_errors(const std::string& schema, const std::string& document)
{
    const std::string dir = make_temp_dir();
    const std::string path = dir + "/document.json";
    write_file(path, document);
    std::string said;
    const int status = run_check("'" + schema + "' '" + path + "'", &said);
    remove_tree(dir);
    if (status == 0)
        return "";
    // A check that fails without a word still gives a text, since an empty one means valid.
    return said.empty() ? "the check failed with status " + std::to_string(status) : said;
}

void expect_valid_json(const e2e_target& target, const std::string& document)
{
    const std::string schema = json_schema_of(target);
    if (schema.empty() || !json_schema_skip_reason().empty())
        return;
    EXPECT_EQ(json_schema_errors(schema, document), "") << "the document against " << schema;
}

int json_option_given(const std::vector<std::string>& args)
{
    for (const std::string& word : args) {
        if (word == "--json")
            return 1;
        if (word == "--" || word.empty() || word[0] != '-' || word == "-")
            return 0;
    }
    return 0;
}
