#pragma once
// Nodes kept in address order: a balanced (AVL) tree whose nodes live in
// one malloc'd array and name each other by index, so that an index stays
// good while the array grows and a lookup costs log n whatever the order
// the addresses come in. A node type has the fields `key` (its address,
// unique in the tree), `left`, `right` and `height`. Erased nodes are
// reused; no node moves while it is in the tree.

#include <cstdint>
#include <cstdlib>

// Index 0 names no node.
constexpr std::uint32_t NO_NODE = 0;

template <class Node> struct ordered_tree {
    Node* nodes;            // nodes[0] is not used
    std::uint32_t capacity; // room in `nodes`
    std::uint32_t used;     // slots taken from the array, slot 0 included
    std::uint32_t root;
    std::uint32_t free_list; // erased nodes, chained through `right`
    std::uint32_t count;     // nodes in the tree
};

template <class Node> void tree_init(ordered_tree<Node>* t)
{
    *t = ordered_tree<Node>{};
}

template <class Node> void tree_free(ordered_tree<Node>* t)
{
    std::free(t->nodes);
    *t = ordered_tree<Node>{};
}

template <class Node> int tree_height(const ordered_tree<Node>* t, std::uint32_t i)
{
    return i == NO_NODE ? 0 : t->nodes[i].height;
}

template <class Node> void tree_fix_height(ordered_tree<Node>* t, std::uint32_t i)
{
    const int l = tree_height(t, t->nodes[i].left);
    const int r = tree_height(t, t->nodes[i].right);
    t->nodes[i].height = 1 + (l > r ? l : r);
}

template <class Node> std::uint32_t tree_rotate_right(ordered_tree<Node>* t, std::uint32_t i)
{
    const std::uint32_t l = t->nodes[i].left;
    t->nodes[i].left = t->nodes[l].right;
    t->nodes[l].right = i;
    tree_fix_height(t, i);
    tree_fix_height(t, l);
    return l;
}

template <class Node> std::uint32_t tree_rotate_left(ordered_tree<Node>* t, std::uint32_t i)
{
    const std::uint32_t r = t->nodes[i].right;
    t->nodes[i].right = t->nodes[r].left;
    t->nodes[r].left = i;
    tree_fix_height(t, i);
    tree_fix_height(t, r);
    return r;
}

// The subtree at `i` balanced again after one of its sides changed.
template <class Node> std::uint32_t tree_balance(ordered_tree<Node>* t, std::uint32_t i)
{
    tree_fix_height(t, i);
    Node& n = t->nodes[i];
    const int lean = tree_height(t, n.left) - tree_height(t, n.right);
    if (lean > 1) {
        if (tree_height(t, t->nodes[n.left].left) < tree_height(t, t->nodes[n.left].right))
            n.left = tree_rotate_left(t, n.left);
        return tree_rotate_right(t, i);
    }
    if (lean < -1) {
        if (tree_height(t, t->nodes[n.right].right) < tree_height(t, t->nodes[n.right].left))
            n.right = tree_rotate_right(t, n.right);
        return tree_rotate_left(t, i);
    }
    return i;
}

template <class Node> std::uint32_t tree_insert_at(ordered_tree<Node>* t, std::uint32_t i, std::uint32_t n)
{
    if (i == NO_NODE)
        return n;
    if (t->nodes[n].key < t->nodes[i].key)
        t->nodes[i].left = tree_insert_at(t, t->nodes[i].left, n);
    else
        t->nodes[i].right = tree_insert_at(t, t->nodes[i].right, n);
    return tree_balance(t, i);
}

// Adds a node with the value's key and payload (which no node of the tree
// has yet). Returns its index, or NO_NODE when no memory can be had: the
// tree is then as it was.
template <class Node> std::uint32_t tree_insert(ordered_tree<Node>* t, const Node& value)
{
    std::uint32_t n = t->free_list;
    if (n != NO_NODE) {
        t->free_list = t->nodes[n].right;
    } else {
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
        n = t->used++;
    }
    t->nodes[n] = value;
    t->nodes[n].left = NO_NODE;
    t->nodes[n].right = NO_NODE;
    t->nodes[n].height = 1;
    t->root = tree_insert_at(t, t->root, n);
    ++t->count;
    return n;
}

// Takes the leftmost node out of the subtree at `i` into *lowest.
template <class Node>
std::uint32_t tree_take_lowest(ordered_tree<Node>* t, std::uint32_t i, std::uint32_t* lowest)
{
    if (t->nodes[i].left == NO_NODE) {
        *lowest = i;
        return t->nodes[i].right;
    }
    t->nodes[i].left = tree_take_lowest(t, t->nodes[i].left, lowest);
    return tree_balance(t, i);
}

template <class Node> std::uint32_t tree_erase_at(ordered_tree<Node>* t, std::uint32_t i, std::uint64_t key)
{
    if (i == NO_NODE)
        return NO_NODE;
    Node& n = t->nodes[i];
    if (key < n.key) {
        n.left = tree_erase_at(t, n.left, key);
    } else if (key > n.key) {
        n.right = tree_erase_at(t, n.right, key);
    } else {
        const std::uint32_t left = n.left;
        std::uint32_t right = n.right;
        n.right = t->free_list;
        t->free_list = i;
        --t->count;
        if (right == NO_NODE)
            return left;
        std::uint32_t lowest = NO_NODE;
        right = tree_take_lowest(t, right, &lowest);
        t->nodes[lowest].left = left;
        t->nodes[lowest].right = right;
        return tree_balance(t, lowest);
    }
    return tree_balance(t, i);
}

// Erases the node with `key`, if there is one.
template <class Node> void tree_erase(ordered_tree<Node>* t, std::uint64_t key)
{
    t->root = tree_erase_at(t, t->root, key);
}

// The first node whose key is above `key`, or NO_NODE.
template <class Node> std::uint32_t tree_first_above(const ordered_tree<Node>* t, std::uint64_t key)
{
    std::uint32_t found = NO_NODE;
    for (std::uint32_t i = t->root; i != NO_NODE;) {
        if (t->nodes[i].key > key) {
            found = i;
            i = t->nodes[i].left;
        } else {
            i = t->nodes[i].right;
        }
    }
    return found;
}

// The last node whose key is at most `key`, or NO_NODE.
template <class Node> std::uint32_t tree_last_at_most(const ordered_tree<Node>* t, std::uint64_t key)
{
    std::uint32_t found = NO_NODE;
    for (std::uint32_t i = t->root; i != NO_NODE;) {
        if (t->nodes[i].key <= key) {
            found = i;
            i = t->nodes[i].right;
        } else {
            i = t->nodes[i].left;
        }
    }
    return found;
}

// The node before `i` in key order (the last node for NO_NODE), or NO_NODE.
template <class Node> std::uint32_t tree_before(const ordered_tree<Node>* t, std::uint32_t i)
{
    if (i == NO_NODE)
        return tree_last_at_most(t, UINT64_MAX);
    const std::uint64_t key = t->nodes[i].key;
    return key == 0 ? NO_NODE : tree_last_at_most(t, key - 1);
}

// The node after `i` in key order, or NO_NODE.
template <class Node> std::uint32_t tree_after(const ordered_tree<Node>* t, std::uint32_t i)
{
    return tree_first_above(t, t->nodes[i].key);
}

// The node with the lowest key, or NO_NODE.
template <class Node> std::uint32_t tree_lowest(const ordered_tree<Node>* t)
{
    std::uint32_t i = t->root;
    while (i != NO_NODE && t->nodes[i].left != NO_NODE)
        i = t->nodes[i].left;
    return i;
}
