#pragma once
// The two forms of spliceinfo's report on standard output: the listing for
// a person (a stable layout, see spliceinfo(1)) and one JSON document.

#include <cstdio>

#include "join_model.h"

void write_listing(std::FILE* out, const join_model* model);
void write_json(std::FILE* out, const join_model* model);
