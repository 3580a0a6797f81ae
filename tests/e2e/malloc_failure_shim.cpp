// Loaded into a program under test with LD_PRELOAD: malloc fails for every
// request of exactly FWIMAGE_FAIL_MALLOC_SIZE bytes, so that an allocation
// no real limit reaches alone (one block among others of other sizes) can
// fail for real. Every other request goes to the next malloc in line, the
// C library's or a sanitizer's.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using malloc_function = void* (*)(std::size_t);

// Asked at every call: the first calls may come before the environment is
// set up.
std::size_t failing_size()
{
    const char* text = std::getenv("FWIMAGE_FAIL_MALLOC_SIZE");
    return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : 0;
}

} // namespace

extern "C" void* malloc(std::size_t size)
{
    static const malloc_function next = reinterpret_cast<malloc_function>(dlsym(RTLD_NEXT, "malloc"));
    if (size != 0 && size == failing_size()) {
        errno = ENOMEM;
        return nullptr;
    }
    return next(size);
}
