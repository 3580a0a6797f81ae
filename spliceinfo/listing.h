#pragma once
// The two forms of spliceinfo's report on standard output: the listing for
// a person (a stable layout, see spliceinfo(1)) and one JSON document.

#include <cstdio>

#include "spliceinfo/join_model.h"

// The version of spliceinfo.schema.json that the JSON document follows,
// its first member: a member added or changed raises it.
constexpr int SPLICEINFO_SCHEMA_VERSION = 1;

void write_listing(std::FILE* out, const join_model* model);
// The listing's lines under "problems", alone: what splicer --check prints.
void write_problem_lines(std::FILE* out, const join_model* model);
void write_json(std::FILE* out, const join_model* model);

// What stands on standard output when the work could not be done for want
// of memory while `name` was read: no verdict, only "NAME: not read", or
// with `json` a document without inputs or join and with the reason.
void write_not_read(std::FILE* out, const char* name, int json, int error_number);
