// The B+ tree of the address map against a plain ordered set: keys added,
// taken out and lowered in many orders, and every lookup the map makes
// answered alike, through splits of leaves and inner nodes and the tree
// shrinking again.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>

#include "spliceinfo/key_index.h"

namespace {

// What the tree must say, from the model: key -> node.
void expect_same(const key_index* x, const std::map<std::uint64_t, std::uint32_t>& model, std::uint64_t probe)
{
    auto above = model.upper_bound(probe);
    EXPECT_EQ(index_first_above(x, probe), above == model.end() ? NO_NODE : above->second) << probe;
    EXPECT_EQ(index_last_at_most(x, probe), above == model.begin() ? NO_NODE : std::prev(above)->second)
        << probe;
}

void expect_walk(const key_index* x, const std::map<std::uint64_t, std::uint32_t>& model)
{
    std::uint32_t at = index_lowest(x);
    std::uint32_t before = NO_NODE;
    for (const auto& [key, node] : model) {
        ASSERT_EQ(at, node) << key;
        EXPECT_EQ(index_before(x, node, key), before) << key;
        before = node;
        at = index_after(x, node, key);
    }
    EXPECT_EQ(at, NO_NODE);
}

TEST(key_index, answers_as_an_ordered_set_does)
{
    std::mt19937_64 random(27);
    key_index x;
    index_init(&x);
    std::map<std::uint64_t, std::uint32_t> model;
    std::map<std::uint32_t, std::uint64_t> key_of;
    constexpr std::uint32_t NODES = 20000;
    std::uint32_t next_node = 1;
    // Grow to thousands of keys, in three rounds that shrink back to few.
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 30000; ++step) {
            const std::uint64_t key = random() % 100000 * 16 + 8;
            const int what = static_cast<int>(random() % 10);
            if (what < (step < 20000 ? 7 : 1) && model.count(key) == 0 && next_node < NODES) {
                ASSERT_EQ(index_insert(&x, key, next_node, NODES), 0);
                model[key] = next_node;
                key_of[next_node] = key;
                ++next_node;
            } else if (what < 9 && !model.empty()) {
                auto it = model.lower_bound(key);
                if (it == model.end())
                    it = model.begin();
                const std::uint32_t node = it->second;
                EXPECT_EQ(index_erase(&x, it->first), node);
                key_of.erase(node);
                model.erase(it);
            } else if (!model.empty()) {
                // Lowered by up to 7, never past the key before it.
                auto it = model.lower_bound(key);
                if (it == model.end())
                    continue;
                const std::uint64_t lowered = it->first - random() % 8;
                if (it != model.begin() && std::prev(it)->first >= lowered)
                    continue;
                const std::uint32_t node = it->second;
                index_rekey(&x, node, it->first, lowered);
                model.erase(it);
                model[lowered] = node;
                key_of[node] = lowered;
            }
            if (step % 997 == 0)
                expect_walk(&x, model);
            expect_same(&x, model, key);
            expect_same(&x, model, key - 1);
        }
        expect_walk(&x, model);
        EXPECT_EQ(index_erase(&x, 3), NO_NODE); // no key is 3
    }
    while (!model.empty()) {
        EXPECT_EQ(index_erase(&x, model.begin()->first), model.begin()->second);
        model.erase(model.begin());
    }
    EXPECT_EQ(index_lowest(&x), NO_NODE);
    EXPECT_EQ(x.height, 0);
    index_free(&x);
}

} // namespace
