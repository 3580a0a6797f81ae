/*
 * Gives callers the value of BEST_VECTOR_PATH through an ordinary function call.
 */
#include "vector_paths.h"

#include "x86_vectors.h"

int best_vector_path()
{
    return BEST_VECTOR_PATH;
}
