#include "tests/kit/files.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <filesystem>
#include <windows.h>
#else
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// perror adds the text of errno, so this belongs straight after the call that failed. abort runs
// no atexit handlers: the scratch directory then stays on disk.
[[noreturn]] void fail(const std::string& what)
{
    std::perror(what.c_str());
    std::abort();
}

#ifndef _WIN32
int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    // Restore access first so that a case that took it away can be cleaned.
    chmod(path, 0700);
    return ::remove(path);
}
#endif

void remove_scratch_dir()
{
    remove_tree(scratch_dir());
}

} // namespace

#ifdef _WIN32
std::string make_temp_dir()
{
    char base[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof base, base);
    if (length == 0 || length > MAX_PATH)
        fail("GetTempPathA");
    // CreateDirectory refuses a name that exists, as mkdtemp's mkdir does, so
    // a name another process took is tried again with the next number.
    const std::string stem = std::string(base) + "test." + std::to_string(GetCurrentProcessId()) + "." +
                             std::to_string(GetTickCount()) + ".";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        std::string path = stem + std::to_string(attempt);
        if (CreateDirectoryA(path.c_str(), nullptr))
            return path;
        // Only a taken name is worth another number; a missing parent directory would fail all
        // 1000 times.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    std::fprintf(stderr, "CreateDirectoryA %s: error %lu\n", stem.c_str(), GetLastError());
    std::abort();
}

void remove_tree(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
#else
std::string make_temp_dir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/test.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        fail("mkdtemp " + pattern);
    return buffer.data();
}

void remove_tree(const std::string& path)
{
    // The walk must be able to enter the top directory, which remove_entry reaches last.
    chmod(path.c_str(), 0700);
    // FTW_DEPTH puts a directory after its contents, as remove takes only an empty one; FTW_PHYS
    // keeps the walk from following links.
    nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}
#endif

const std::string& scratch_dir()
{
    static const std::string dir = make_temp_dir();
    // Registered after the name is made, so it runs before the name is gone.
    [[maybe_unused]] static const int removed_at_exit = std::atexit(remove_scratch_dir);
    return dir;
}

void write_file(const std::string& path, const std::string& content)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fclose is checked too, as an error in writing buffered bytes may show only there.
    if (f == nullptr || std::fwrite(content.data(), 1, content.size(), f) != content.size() ||
        std::fclose(f) != 0)
        fail(path);
}

std::string read_file(const std::string& path, bool* exists)
{
    std::string content;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    *exists = f != nullptr;
    if (f == nullptr)
        return content;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        content.append(buffer, n);
    std::fclose(f);
    return content;
}

std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return names;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::FILE* stream_of(const std::string& bytes)
{
#ifdef _WIN32
    // The runtime's tmpfile picks names that test programs running side by
    // side can both pick; a file in this process's own scratch directory
    // cannot clash ("D": removed when closed).
    static unsigned streams_made = 0;
    const std::string path = scratch_dir() + "\\stream." + std::to_string(++streams_made);
    std::FILE* f = std::fopen(path.c_str(), "w+bD");
#else
    std::FILE* f = std::tmpfile();
#endif
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        fail("tmpfile");
    std::rewind(f);
    return f;
}
