#pragma once
// A command line for a main-like function or exec: pointers to the words,
// then the null pointer that ends argv.

#include <string>
#include <vector>

// The words must outlive the pointers, and stay unmoved.
std::vector<char*> argv_of(std::vector<std::string>& words);
