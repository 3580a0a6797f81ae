#pragma once
// A B+ tree from unique 64-bit keys to node indexes. Leaves hold up to
// INDEX_LEAF keys in order and are chained both ways; inner nodes hold up
// to INDEX_FAN children, each with the lowest key it may hold (that of the
// first is not used). Where each node index stands is kept, so the nodes
// before and after a node are found in its leaf. An emptied leaf or inner
// node leaves the tree; others are not merged, so the tree is never higher
// than it was at its fullest. Leaves and inner nodes live in malloc'd
// arrays and name each other by index.

#include <cstddef>
#include <cstdint>

// Index 0 names no node, no leaf and no inner node.
constexpr std::uint32_t NO_NODE = 0;

constexpr int INDEX_LEAF = 32;
constexpr int INDEX_FAN = 32;

struct index_leaf {
    std::uint64_t keys[INDEX_LEAF];
    std::uint32_t nodes[INDEX_LEAF];
    std::uint32_t parent; // an inner node, or NO_NODE for the root
    std::uint32_t prev, next;
    int count; // also the chain of free leaves, through `next`, when 0
};

struct index_inner {
    std::uint64_t keys[INDEX_FAN];
    std::uint32_t children[INDEX_FAN]; // leaves at height 1, else inner nodes
    std::uint32_t parent;
    int count;
};

struct key_index {
    index_leaf* leaves;
    std::uint32_t leaf_room, leaves_used, free_leaves;
    index_inner* inners;
    std::uint32_t inner_room, inners_used, free_inners;
    std::uint32_t* leaf_of; // the leaf of each node index
    std::uint32_t leaf_of_room;
    std::uint32_t root; // a leaf when height is 0
    int height;
    std::uint32_t first_leaf;
};

void index_init(key_index* x);
void index_free(key_index* x);

// Adds `key` for `node`, an index below `node_room`. Returns 0, or ENOMEM
// when no memory can be had: the index is then as it was.
int index_insert(key_index* x, std::uint64_t key, std::uint32_t node, std::uint32_t node_room);

// Takes `key` out; returns its node, or NO_NODE when it is not there.
std::uint32_t index_erase(key_index* x, std::uint64_t key);

// Gives `node`, now at `old_key`, the key `key`, which lies between the
// keys before and after it.
void index_rekey(key_index* x, std::uint32_t node, std::uint64_t old_key, std::uint64_t key);

std::uint32_t index_first_above(const key_index* x, std::uint64_t key);
std::uint32_t index_last_at_most(const key_index* x, std::uint64_t key);
std::uint32_t index_before(const key_index* x, std::uint32_t node, std::uint64_t key);
std::uint32_t index_after(const key_index* x, std::uint32_t node, std::uint64_t key);
std::uint32_t index_lowest(const key_index* x);
