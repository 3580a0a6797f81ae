// spliceinfo's join model: the table of kinds as the JSON schema states it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "spliceinfo/join_model.h"
#include "tests/kit/files.h"
#include "tests/kit/json_value.h"

namespace {

// The kinds of a class, in the enum's order.
std::vector<std::string> kinds_of(bool problems)
{
    std::vector<std::string> names;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        if ((is_problem(static_cast<entry_kind>(kind)) == 1) == problems)
            names.push_back(kind_name(static_cast<entry_kind>(kind)));
    return names;
}

std::vector<std::string> schema_list(const json_value& schema, const char* definition)
{
    std::vector<std::string> names;
    for (const json_value& item : schema["$defs"][definition]["properties"]["kind"]["enum"].items)
        names.push_back(item.text);
    return names;
}

// The schema's lists of problems and notes are the table's, so that a kind
// added to one is added to the other.
TEST(entry_kinds, the_schema_lists_every_kind_in_its_class)
{
    bool exists = false;
    const std::string text = read_file(FWIMAGE_SOURCE_DIR "/spliceinfo/spliceinfo.schema.json", &exists);
    ASSERT_TRUE(exists) << "spliceinfo/spliceinfo.schema.json";
    json_value schema;
    std::string error;
    ASSERT_TRUE(parse_json(text, &schema, &error)) << error;
    EXPECT_EQ(schema_list(schema, "problem"), kinds_of(true));
    EXPECT_EQ(schema_list(schema, "note"), kinds_of(false));
    std::set<std::string> names;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        const std::string name = kind_name(static_cast<entry_kind>(kind));
        EXPECT_FALSE(name.empty()) << kind;
        EXPECT_TRUE(names.insert(name).second) << name << " names two kinds";
    }
}

} // namespace
