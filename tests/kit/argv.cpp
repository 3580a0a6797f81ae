/*
 * Takes the words by reference, so argv points into the caller's own buffers.
 */
#include "tests/kit/argv.h"

std::vector<char*> argv_of(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}
