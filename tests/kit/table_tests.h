#pragma once
// A parameterised suite run over a table: one test a row, named by the
// row's `name` member. GoogleTest shows a row by that name too, through a
// PrintTo it looks up in the namespace of the row's type: use the macro in
// that namespace, once for each row type.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

template <class Row>
std::string row_name(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

#define INSTANTIATE_TABLE_TESTS(suite, table)                                          \
    [[maybe_unused]] inline void PrintTo(const suite::ParamType& row, std::ostream* os) \
    {                                                                                  \
        *os << row.name;                                                               \
    }                                                                                  \
    INSTANTIATE_TEST_SUITE_P(cases, suite, ::testing::ValuesIn(table), row_name<suite::ParamType>)
