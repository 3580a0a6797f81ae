#pragma once
// spliceinfo --map: a picture of the join after the listing, at most 80
// columns and MAP_ROWS rows of cells, so that it fits a screen and a build
// log. A row is MAP_CELLS cells of one power-of-two size, the smallest that
// keeps the rows with data within MAP_ROWS; rows without data between them
// are one row that tells the gap's size. Made of integers alone: the same
// bytes on every host.

#include <cstdio>

#include "spliceinfo/join_model.h"

constexpr int MAP_CELLS = 64;
constexpr int MAP_ROWS = 16;

constexpr const char MAP_WITH_JSON[] = "%s: --map draws in the listing, not in --json\n";
constexpr const char MAP_WITH_QUIET[] = "%s: --map and --quiet cannot be used together\n";

void write_map(std::FILE* out, const join_model* model);
