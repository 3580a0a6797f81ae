// Loaded into a program under test with LD_PRELOAD: malloc fails for every
// request of exactly FWIMAGE_FAIL_MALLOC_SIZE bytes, so that an allocation
// no real limit reaches alone (one block among others of other sizes) can
// fail for real; realloc fails for every growth of a block to
// FWIMAGE_FAIL_GROWTH_FROM bytes or more, so that an array that doubles as
// it fills cannot pass that size. Every other request goes to the next
// malloc or realloc in line, the C library's or a sanitizer's.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using malloc_function = void* (*)(std::size_t);
using realloc_function = void* (*)(void*, std::size_t);

// Asked at every call: the first calls may come before the environment is
// set up.
std::size_t size_from(const char* variable)
{
    const char* text = std::getenv(variable);
    return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : 0;
}

} // namespace

extern "C" void* malloc(std::size_t size)
{
    static const malloc_function next = reinterpret_cast<malloc_function>(dlsym(RTLD_NEXT, "malloc"));
    if (size != 0 && size == size_from("FWIMAGE_FAIL_MALLOC_SIZE")) {
        errno = ENOMEM;
        return nullptr;
    }
    return next(size);
}

// A block's first allocation (a null pointer) is malloc's case, not a growth.
extern "C" void* realloc(void* block, std::size_t size)
{
    static const realloc_function next = reinterpret_cast<realloc_function>(dlsym(RTLD_NEXT, "realloc"));
    const std::size_t from = size_from("FWIMAGE_FAIL_GROWTH_FROM");
    if (block != nullptr && from != 0 && size >= from) {
        errno = ENOMEM;
        return nullptr;
    }
    return next(block, size);
}
