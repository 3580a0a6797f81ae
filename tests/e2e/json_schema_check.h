#pragma once
// The JSON documents a program writes, held to the schema beside its page
// (<program>/<program>.schema.json): each is checked with python3's
// jsonschema (json_schema_check.py) where that is installed.

#include <string>
#include <vector>

#include "tests/e2e/e2e_runner.h"

// The schema of the target program's documents, or "" when it has none.
std::string json_schema_of(const e2e_target& target);

// Why documents cannot be checked on this machine, or "" when they can.
const std::string& json_schema_skip_reason();

// Checks `document` against `schema`: "" when it is valid, else what the
// check says is wrong with it.
std::string json_schema_errors(const std::string& schema, const std::string& document);

// Expects `document`, written by the target program, to be valid against
// its schema, where the program has one and the check can run here.
void expect_valid_json(const e2e_target& target, const std::string& document);

// 1 when `args` give --json as an option, before any name and before "--".
int json_option_given(const std::vector<std::string>& args);
