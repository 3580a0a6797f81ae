#pragma once
// The ways through the reader's and the writer's inner loops: one digit or
// byte at a time, or many at once with the processor's vector instructions
// where it has them. Each gives the same bytes; tests take every way the
// processor they run on has.

constexpr int VECTOR_PATH_SCALAR = 0;
constexpr int VECTOR_PATH_SSSE3 = 1; // x86: 16 bytes at a time
constexpr int VECTOR_PATH_AVX2 = 2;  // x86: 32 bytes at a time

// As a ceiling: the fastest way this processor has (x86_vectors.h's
// BEST_VECTOR_PATH tells which that is).
constexpr int VECTOR_PATH_FASTEST = VECTOR_PATH_AVX2;
