#pragma once
// The device's regions in spliceinfo's report: the table at the end of the
// listing, in the shape of GNU ld's --print-memory-usage, and the member
// "regions" of the JSON document. Only when --region names any.

#include <cstdio>

#include "spliceinfo/join_model.h"

// Both need measure_regions to have been run on the model's regions.
void write_region_table(std::FILE* out, const join_model* model);
void write_json_regions(std::FILE* out, const join_model* model);
