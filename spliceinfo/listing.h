#pragma once
// The two forms of spliceinfo's report on standard output: the listing for
// a person (a stable layout, see spliceinfo(1)) and one JSON document.

#include <cstdio>

#include "spliceinfo/join_model.h"

// The version of spliceinfo.schema.json that the JSON document follows,
// its first member: a member added or changed raises it.
constexpr int SPLICEINFO_SCHEMA_VERSION = 2;

// With `quiet` the listing is its problem lines alone, as they stand in the
// whole listing: nothing for a join without a problem.
void write_listing(std::FILE* out, const join_model* model, int quiet);
// The listing's lines under "problems", alone: what -q and splicer --check
// print.
void write_problem_lines(std::FILE* out, const join_model* model);
void write_json(std::FILE* out, const join_model* model);

// What stands on standard output when the work could not be done for want
// of memory while `name` was read: no verdict, only "NAME: not read", or
// with `json` a document without inputs or join and with the reason; with
// `quiet` nothing (the message on standard error tells it).
void write_not_read(std::FILE* out, const char* name, int json, int quiet, int error_number);
