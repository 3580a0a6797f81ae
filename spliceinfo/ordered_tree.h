#pragma once
// Nodes kept in address order. The nodes live in one malloc'd array and
// name each other by index, so that an index stays good while the array
// grows; erased nodes are reused and no node moves. The order is a B+ tree
// of keys and node indexes (key_index.h): a few wide levels, so that a
// lookup touches a few cache lines in whatever order the addresses come,
// and the node before or after a node is found without a lookup. A node
// type has the fields `key` (its address, unique in the tree) and `next`
// (for the chain of erased nodes).

#include <cstdint>
#include <cstdlib>

#include "spliceinfo/key_index.h"

template <class Node> struct ordered_tree {
    Node* nodes;             // nodes[0] is not used
    std::uint32_t capacity;  // room in `nodes`
    std::uint32_t used;      // slots taken from the array, slot 0 included
    std::uint32_t free_list; // erased nodes, chained through `next`
    std::uint32_t count;     // nodes in the tree
    key_index index;
};

template <class Node> void tree_init(ordered_tree<Node>* t)
{
    *t = ordered_tree<Node>{};
    index_init(&t->index);
}

template <class Node> void tree_free(ordered_tree<Node>* t)
{
    std::free(t->nodes);
    index_free(&t->index);
    *t = ordered_tree<Node>{};
    index_init(&t->index);
}

// Adds a node with the value's key and payload (which no node of the tree
// has yet). Returns its index, or NO_NODE when no memory can be had: the
// tree is then as it was.
template <class Node> std::uint32_t tree_insert(ordered_tree<Node>* t, const Node& value)
{
    std::uint32_t n = t->free_list;
    if (n == NO_NODE) {
        if (t->used == t->capacity) {
            const std::uint32_t wanted = t->capacity == 0 ? 64 : 2 * t->capacity;
            if (wanted <= t->capacity || wanted > SIZE_MAX / sizeof(Node))
                return NO_NODE;
            void* moved = std::realloc(t->nodes, wanted * sizeof(Node));
            if (moved == nullptr)
                return NO_NODE;
            t->nodes = static_cast<Node*>(moved);
            t->capacity = wanted;
            if (t->used == 0)
                t->used = 1;
        }
        n = t->used;
    }
    if (index_insert(&t->index, value.key, n, t->capacity) != 0)
        return NO_NODE;
    if (n == t->free_list)
        t->free_list = t->nodes[n].next;
    else
        ++t->used;
    t->nodes[n] = value;
    t->nodes[n].next = NO_NODE;
    ++t->count;
    return n;
}

// Erases the node with `key`, if there is one.
template <class Node> void tree_erase(ordered_tree<Node>* t, std::uint64_t key)
{
    const std::uint32_t n = index_erase(&t->index, key);
    if (n == NO_NODE)
        return;
    t->nodes[n].next = t->free_list;
    t->free_list = n;
    --t->count;
}

// Gives node `i` the key `key`, which must lie between the keys of the
// nodes before and after it.
template <class Node> void tree_rekey(ordered_tree<Node>* t, std::uint32_t i, std::uint64_t key)
{
    index_rekey(&t->index, i, t->nodes[i].key, key);
    t->nodes[i].key = key;
}

// The first node whose key is above `key`, or NO_NODE.
template <class Node> std::uint32_t tree_first_above(const ordered_tree<Node>* t, std::uint64_t key)
{
    return index_first_above(&t->index, key);
}

// The last node whose key is at most `key`, or NO_NODE.
template <class Node> std::uint32_t tree_last_at_most(const ordered_tree<Node>* t, std::uint64_t key)
{
    return index_last_at_most(&t->index, key);
}

// The node before `i` in key order (the last node for NO_NODE), or NO_NODE.
template <class Node> std::uint32_t tree_before(const ordered_tree<Node>* t, std::uint32_t i)
{
    if (i == NO_NODE)
        return index_last_at_most(&t->index, UINT64_MAX);
    return index_before(&t->index, i, t->nodes[i].key);
}

// The node after `i` in key order, or NO_NODE.
template <class Node> std::uint32_t tree_after(const ordered_tree<Node>* t, std::uint32_t i)
{
    return index_after(&t->index, i, t->nodes[i].key);
}

// The node with the lowest key, or NO_NODE.
template <class Node> std::uint32_t tree_lowest(const ordered_tree<Node>* t)
{
    return index_lowest(&t->index);
}
