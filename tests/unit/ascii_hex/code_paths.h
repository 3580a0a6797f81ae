#pragma once
// The ways through the reader and writer that the processor running
// the tests has, so that each test of their inner loops takes every one.

#include <string>
#include <vector>

#include "ascii_hex/image_block.h"
#include "ascii_hex/x86_vectors.h"

struct vector_path_row {
    int path;
    const char* name;
};

// The scalar path always; SSSE3 and AVX2 where the processor has them.
inline std::vector<vector_path_row> vector_paths_here()
{
    const vector_path_row all[] = {
        {VECTOR_PATH_SCALAR, "scalar"}, {VECTOR_PATH_SSSE3, "SSSE3"}, {VECTOR_PATH_AVX2, "AVX2"}};
    std::vector<vector_path_row> here;
    for (const vector_path_row& row : all)
        if (row.path <= BEST_VECTOR_PATH)
            here.push_back(row);
    return here;
}

struct block_layout_row {
    int layout;
    const char* name;
};

// Both layouts of the image block: the best the host has, and the heap.
inline std::vector<block_layout_row> block_layouts()
{
    return {{IMAGE_BLOCK_BEST, "best"}, {IMAGE_BLOCK_HEAP, "heap"}};
}
