#pragma once
// Room for one more item in a malloc'd array that doubles as it fills.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Makes room for item `size` in *items (capacity *capacity), starting with
// `first` items. Returns 0 when no memory can be had; the array is kept as
// it was.
template <class Item> int make_room(Item** items, std::size_t* capacity, std::size_t size, std::size_t first)
{
    if (size < *capacity)
        return 1;
    const std::size_t wanted = *capacity == 0 ? first : 2 * *capacity;
    if (wanted > SIZE_MAX / sizeof(Item))
        return 0;
    void* moved = std::realloc(*items, wanted * sizeof(Item));
    if (moved == nullptr)
        return 0;
    *items = static_cast<Item*>(moved);
    *capacity = wanted;
    return 1;
}
