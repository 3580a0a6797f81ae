#pragma once
// A parameterised suite run over a table of rows: one test a row, named by
// the row's `name` member, which is also how GoogleTest shows the row.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

template <class Row> std::string row_name(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// GoogleTest looks for PrintTo in the namespace of the row's type. A test
// file's rows live in its unnamed namespace, which this one is too, in each
// file that includes it; rows of another namespace bring their own.
namespace {

template <class Row>
requires requires(const Row& row, std::ostream* os)
{
    *os << row.name;
}
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

} // namespace

#define INSTANTIATE_TABLE_TESTS(suite, table) INSTANTIATE_TABLE_TESTS_AS(cases, suite, table)

// A second table of the same suite, its rows' names behind `prefix`.
#define INSTANTIATE_TABLE_TESTS_AS(prefix, suite, table)                                                     \
    INSTANTIATE_TEST_SUITE_P(prefix, suite, ::testing::ValuesIn(table), row_name<suite::ParamType>)
