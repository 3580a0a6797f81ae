/*
 * Keeps 64-bit keys in order, each with a node index, and finds the nodes at or next to a key.
 * Lookups by key go down from the root through find_leaf; index_before, index_after and
 * index_rekey start at the leaf that leaf_of gives, so leaf_of must follow every key that moves to
 * another leaf. index_insert makes all its room first, then splits from the leaf upward through
 * insert_child. index_erase unlinks what falls empty, through remove_child, and puts it on a free
 * list for new_leaf and new_inner.
 */
#include "spliceinfo/key_index.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Room for `wanted` items of `size` bytes in *array (slot 0 unused).
bool room_for(void** array, std::uint32_t* room, std::uint64_t wanted, std::size_t size)
{
    if (wanted <= *room)
        return true;
    // Doubled in 64 bits, so it cannot wrap before the limit is tested below. With room 16 and 17
    // wanted, the array grows to 32.
    std::uint64_t grown = *room == 0 ? 16 : 2 * std::uint64_t{*room};
    if (grown < wanted)
        grown = wanted;
    if (grown > UINT32_MAX || grown > SIZE_MAX / size)
        return false;
    // When realloc fails the old block still stands, so *array and *room change only after it
    // succeeds. The added items are not set here.
    void* moved = std::realloc(*array, static_cast<std::size_t>(grown) * size);
    if (moved == nullptr)
        return false;
    *array = moved;
    *room = static_cast<std::uint32_t>(grown);
    return true;
}

std::uint32_t new_leaf(key_index* x)
{
    std::uint32_t l = x->free_leaves;
    if (l != NO_NODE)
        x->free_leaves = x->leaves[l].next;
    else
        l = x->leaves_used++;
    x->leaves[l] = index_leaf{};
    return l;
}

std::uint32_t new_inner(key_index* x)
{
    std::uint32_t i = x->free_inners;
    if (i != NO_NODE)
        x->free_inners = x->inners[i].parent;
    else
        i = x->inners_used++;
    x->inners[i] = index_inner{};
    return i;
}

// Of `count` keys (at least one), the last slot whose key is at most
// `key`, or 0 when none is. Without branches on the keys: lookups in a
// random order would mispredict about every step.
int floor_slot(const std::uint64_t* keys, int count, std::uint64_t key)
{
    // The answer stays within the n slots from base. For keys 10, 20, 30, 40, 50 and key 35, half
    // 2 moves base to slot 2 (30), then 40 is too high twice and slot 2 is returned.
    int base = 0;
    int n = count;
    while (n > 1) {
        const int half = n / 2;
        base = keys[base + half] <= key ? base + half : base;
        n -= half;
    }
    return base;
}

// The first slot whose key is above `key`.
int upper_slot(const std::uint64_t* keys, int count, std::uint64_t key)
{
    if (count == 0)
        return 0;
    const int base = floor_slot(keys, count, key);
    // floor_slot gives 0 both when only slot 0 fits and when every key is above, so the key is
    // compared once more.
    return base + (keys[base] <= key ? 1 : 0);
}

// The slot of `key`, which the leaf holds.
int slot_of(const index_leaf& leaf, std::uint64_t key)
{
    return floor_slot(leaf.keys, leaf.count, key);
}

// The leaf whose keys would hold `key`.
std::uint32_t find_leaf(const key_index* x, std::uint64_t key)
{
    std::uint32_t at = x->root;
    for (int h = x->height; h > 0 && at != NO_NODE; --h) {
        const index_inner& in = x->inners[at];
        // The first child's bound is skipped, so the number of bounds at most `key` is the child's
        // slot itself. With bounds 100 and 200 for children 1 and 2, key 100 leads to child 1 and
        // key 50 to child 0.
        const int c = upper_slot(in.keys + 1, in.count - 1, key);
        at = in.children[c];
    }
    return at;
}

void set_parent(key_index* x, std::uint32_t child, int child_height, std::uint32_t parent)
{
    if (child_height == 0)
        x->leaves[child].parent = parent;
    else
        x->inners[child].parent = parent;
}

int child_slot(const index_inner& in, std::uint32_t child)
{
    int c = 0;
    while (in.children[c] != child)
        ++c;
    return c;
}

// Puts `right`, whose keys start at `low`, after `left` in left's parent,
// splitting parents as they fill. Room was made beforehand.
void insert_child(key_index* x, std::uint32_t left, int child_height, std::uint64_t low, std::uint32_t right)
{
    const std::uint32_t p = child_height == 0 ? x->leaves[left].parent : x->inners[left].parent;
    // `left` was the root, so a new root above both adds a level. This is the only place where the
    // height grows.
    if (p == NO_NODE) {
        const std::uint32_t top = new_inner(x);
        index_inner& in = x->inners[top];
        in.children[0] = left;
        in.children[1] = right;
        in.keys[1] = low;
        in.count = 2;
        in.parent = NO_NODE;
        set_parent(x, left, child_height, top);
        set_parent(x, right, child_height, top);
        x->root = top;
        ++x->height;
        return;
    }
    int c = child_slot(x->inners[p], left) + 1;
    std::uint32_t into = p;
    if (x->inners[p].count == INDEX_FAN) {
        const std::uint32_t q = new_inner(x);
        index_inner& a = x->inners[p];
        index_inner& b = x->inners[q];
        const int half = INDEX_FAN / 2;
        b.count = INDEX_FAN - half;
        std::memcpy(b.keys, a.keys + half, sizeof(std::uint64_t) * static_cast<std::size_t>(b.count));
        std::memcpy(b.children, a.children + half, sizeof(std::uint32_t) * static_cast<std::size_t>(b.count));
        a.count = half;
        b.parent = a.parent;
        for (int k = 0; k < b.count; ++k)
            set_parent(x, b.children[k], child_height, q);
        // With half 16, a child due at slot 16 goes to the end of the left node, and one due at
        // slot 17 becomes slot 1 of the right. The right node's first child thus stays first.
        if (c > half) {
            into = q;
            c -= half;
        }
        // The right half's first bound was a real bound in `a`, so it serves as the limit one
        // level up. That may split in turn, up to a new root; no array moves, as index_insert made
        // the room.
        insert_child(x, p, child_height + 1, b.keys[0], q);
    }
    index_inner& in = x->inners[into];
    std::memmove(in.keys + c + 1, in.keys + c,
                 sizeof(std::uint64_t) * static_cast<std::size_t>(in.count - c));
    std::memmove(in.children + c + 1, in.children + c,
                 sizeof(std::uint32_t) * static_cast<std::size_t>(in.count - c));
    in.keys[c] = low;
    in.children[c] = right;
    ++in.count;
    set_parent(x, right, child_height, into);
}

// Takes `child` out of its parent `p`, and a parent left empty out of its own.
void remove_child(key_index* x, std::uint32_t p, std::uint32_t child)
{
    index_inner& in = x->inners[p];
    const int c = child_slot(in, child);
    std::memmove(in.keys + c, in.keys + c + 1,
                 sizeof(std::uint64_t) * static_cast<std::size_t>(in.count - c - 1));
    std::memmove(in.children + c, in.children + c + 1,
                 sizeof(std::uint32_t) * static_cast<std::size_t>(in.count - c - 1));
    --in.count;
    if (in.count > 0)
        return;
    // The parent must be read first, because the field becomes the link of the free chain.
    const std::uint32_t up = in.parent;
    in.parent = x->free_inners;
    x->free_inners = p;
    if (up != NO_NODE)
        remove_child(x, up, p);
}

} // namespace

void index_init(key_index* x)
{
    *x = key_index{};
}

void index_free(key_index* x)
{
    std::free(x->leaves);
    std::free(x->inners);
    std::free(x->leaf_of);
    *x = key_index{};
}

int index_insert(key_index* x, std::uint64_t key, std::uint32_t node, std::uint32_t node_room)
{
    // All the room a split up to a new root takes, before anything changes.
    if (x->leaves_used == 0)
        x->leaves_used = 1;
    if (x->inners_used == 0)
        x->inners_used = 1;
    void* leaf_of = x->leaf_of;
    void* leaves = x->leaves;
    void* inners = x->inners;
    // Each new pointer is stored as soon as it is had, so an array already moved is not lost when
    // a later request fails. A split takes at most one leaf, one inner node per level and a new
    // root: at height 2, three inner nodes.
    const bool room =
        room_for(&leaf_of, &x->leaf_of_room, node_room, sizeof(std::uint32_t)) &&
        (x->leaf_of = static_cast<std::uint32_t*>(leaf_of), true) &&
        room_for(&leaves, &x->leaf_room, std::uint64_t{x->leaves_used} + 1, sizeof(index_leaf)) &&
        (x->leaves = static_cast<index_leaf*>(leaves), true) &&
        room_for(&inners, &x->inner_room,
                 std::uint64_t{x->inners_used} + static_cast<std::uint64_t>(x->height) + 1,
                 sizeof(index_inner)) &&
        (x->inners = static_cast<index_inner*>(inners), true);
    if (!room)
        return ENOMEM;

    if (x->root == NO_NODE) {
        const std::uint32_t l = new_leaf(x);
        x->leaves[l].keys[0] = key;
        x->leaves[l].nodes[0] = node;
        x->leaves[l].count = 1;
        x->root = x->first_leaf = l;
        x->height = 0;
        x->leaf_of[node] = l;
        return 0;
    }
    // The key must not be in the index yet: a second copy would be stored after the first, without
    // notice.
    std::uint32_t l = find_leaf(x, key);
    int pos = upper_slot(x->leaves[l].keys, x->leaves[l].count, key);
    if (x->leaves[l].count == INDEX_LEAF) {
        const std::uint32_t r = new_leaf(x);
        index_leaf& a = x->leaves[l];
        index_leaf& b = x->leaves[r];
        const int half = INDEX_LEAF / 2;
        b.count = INDEX_LEAF - half;
        std::memcpy(b.keys, a.keys + half, sizeof(std::uint64_t) * static_cast<std::size_t>(b.count));
        std::memcpy(b.nodes, a.nodes + half, sizeof(std::uint32_t) * static_cast<std::size_t>(b.count));
        a.count = half;
        for (int k = 0; k < b.count; ++k)
            x->leaf_of[b.nodes[k]] = r;
        b.parent = a.parent;
        b.prev = l;
        b.next = a.next;
        if (a.next != NO_NODE)
            x->leaves[a.next].prev = r;
        a.next = r;
        insert_child(x, l, 0, b.keys[0], r);
        // Slot 20 of the full leaf becomes slot 4 of the right one. Slot 16 means the key is below
        // the right leaf's lowest, so it goes at the end of the left one, where find_leaf will
        // look for it.
        if (pos > half) {
            l = r;
            pos -= half;
        }
    }
    index_leaf& leaf = x->leaves[l];
    std::memmove(leaf.keys + pos + 1, leaf.keys + pos,
                 sizeof(std::uint64_t) * static_cast<std::size_t>(leaf.count - pos));
    std::memmove(leaf.nodes + pos + 1, leaf.nodes + pos,
                 sizeof(std::uint32_t) * static_cast<std::size_t>(leaf.count - pos));
    leaf.keys[pos] = key;
    leaf.nodes[pos] = node;
    ++leaf.count;
    x->leaf_of[node] = l;
    return 0;
}

std::uint32_t index_erase(key_index* x, std::uint64_t key)
{
    const std::uint32_t l = find_leaf(x, key);
    if (l == NO_NODE)
        return NO_NODE;
    index_leaf& leaf = x->leaves[l];
    const int pos = slot_of(leaf, key);
    if (leaf.keys[pos] != key)
        return NO_NODE;
    const std::uint32_t node = leaf.nodes[pos];
    std::memmove(leaf.keys + pos, leaf.keys + pos + 1,
                 sizeof(std::uint64_t) * static_cast<std::size_t>(leaf.count - pos - 1));
    std::memmove(leaf.nodes + pos, leaf.nodes + pos + 1,
                 sizeof(std::uint32_t) * static_cast<std::size_t>(leaf.count - pos - 1));
    if (--leaf.count > 0)
        return node;
    // An empty leaf leaves the chain and the tree.
    if (leaf.prev != NO_NODE)
        x->leaves[leaf.prev].next = leaf.next;
    else
        x->first_leaf = leaf.next;
    if (leaf.next != NO_NODE)
        x->leaves[leaf.next].prev = leaf.prev;
    const std::uint32_t parent = leaf.parent;
    // The neighbours are joined before this, since `next` now serves the free chain.
    leaf.next = x->free_leaves;
    x->free_leaves = l;
    if (parent == NO_NODE) {
        x->root = NO_NODE;
        x->height = 0;
        return node;
    }
    remove_child(x, parent, l);
    // With no leaf left, remove_child has freed every inner node up to the root, so x->root names
    // one that is no longer in use.
    if (x->first_leaf == NO_NODE) {
        x->root = NO_NODE;
        x->height = 0;
        return node;
    }
    // A root with one child gives way to it.
    while (x->height > 0 && x->inners[x->root].count == 1) {
        const std::uint32_t old = x->root;
        x->root = x->inners[old].children[0];
        --x->height;
        // The height is already lowered, so it is that of the new root: 0 makes it a leaf. Its
        // parent must be NO_NODE, by which insert_child and remove_child know the root.
        set_parent(x, x->root, x->height, NO_NODE);
        x->inners[old].parent = x->free_inners;
        x->free_inners = old;
    }
    return node;
}

void index_rekey(key_index* x, std::uint32_t node, std::uint64_t old_key, std::uint64_t key)
{
    const std::uint32_t l = x->leaf_of[node];
    index_leaf& leaf = x->leaves[l];
    const int pos = slot_of(leaf, old_key);
    leaf.keys[pos] = key;
    if (pos > 0)
        return;
    // The lowest key of a leaf fell: the bound above it that names it falls too.
    std::uint32_t child = l;
    // The walk goes up until the branch is not a first child, as only then is there a bound in
    // use. If the lowest key falls from 100 to 90, bound 100 becomes 90, or find_leaf would seek
    // 90 in the leaf before. If it rises to 110, bound 100 still holds and stays.
    for (std::uint32_t p = leaf.parent; p != NO_NODE; child = p, p = x->inners[p].parent) {
        index_inner& in = x->inners[p];
        const int c = child_slot(in, child);
        if (c > 0) {
            if (in.keys[c] > key)
                in.keys[c] = key;
            return;
        }
    }
}

std::uint32_t index_first_above(const key_index* x, std::uint64_t key)
{
    const std::uint32_t l = find_leaf(x, key);
    if (l == NO_NODE)
        return NO_NODE;
    const index_leaf& leaf = x->leaves[l];
    const int pos = upper_slot(leaf.keys, leaf.count, key);
    if (pos < leaf.count)
        return leaf.nodes[pos];
    return leaf.next != NO_NODE ? x->leaves[leaf.next].nodes[0] : NO_NODE;
}

std::uint32_t index_last_at_most(const key_index* x, std::uint64_t key)
{
    const std::uint32_t l = find_leaf(x, key);
    if (l == NO_NODE)
        return NO_NODE;
    const index_leaf& leaf = x->leaves[l];
    const int pos = upper_slot(leaf.keys, leaf.count, key);
    if (pos > 0)
        return leaf.nodes[pos - 1];
    // The bound that led here can be below the lowest key left. If 100 was erased and 120 remains,
    // key 110 still comes here, and the answer is the last node of the leaf before.
    if (leaf.prev == NO_NODE)
        return NO_NODE;
    const index_leaf& before = x->leaves[leaf.prev];
    return before.nodes[before.count - 1];
}

std::uint32_t index_before(const key_index* x, std::uint32_t node, std::uint64_t key)
{
    // `node` must be in the index and `key` its present key: index_erase leaves leaf_of as it was.
    const index_leaf& leaf = x->leaves[x->leaf_of[node]];
    const int pos = slot_of(leaf, key);
    if (pos > 0)
        return leaf.nodes[pos - 1];
    if (leaf.prev == NO_NODE)
        return NO_NODE;
    const index_leaf& before = x->leaves[leaf.prev];
    return before.nodes[before.count - 1];
}

std::uint32_t index_after(const key_index* x, std::uint32_t node, std::uint64_t key)
{
    const index_leaf& leaf = x->leaves[x->leaf_of[node]];
    const int pos = slot_of(leaf, key);
    if (pos + 1 < leaf.count)
        return leaf.nodes[pos + 1];
    return leaf.next != NO_NODE ? x->leaves[leaf.next].nodes[0] : NO_NODE;
}

std::uint32_t index_lowest(const key_index* x)
{
    return x->first_leaf != NO_NODE ? x->leaves[x->first_leaf].nodes[0] : NO_NODE;
}
