#pragma once
// The tables by kind of test (memory_table.cpp, failed_write_table.cpp,
// address_space_table.cpp, two_file_systems_table.cpp): one table each, with
// the rows of every program, linked into each program's runner, which runs
// the rows of its own program (e2e_program). A program's rows are built by a
// function, so that a runner builds no other program's fixtures.

#include <string>
#include <vector>

#include "tests/e2e/e2e_main.h"

template <class Row> struct program_rows {
    std::string program;
    std::vector<Row> (*rows)();
};

// The rows of the program this runner tests.
template <class Row> std::vector<Row> rows_of_this_program(const std::vector<program_rows<Row>>& table)
{
    for (const program_rows<Row>& entry : table)
        if (entry.program == e2e_program)
            return entry.rows();
    return {};
}
