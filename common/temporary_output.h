#pragma once
// An output written beside its target under a name of its own and renamed
// over the target only when it is whole, so that the target is either the
// whole new file or as it was. The owner removes the file on every path
// that does not rename it; value-initialise it ({}) before any use.

#include <cstdio>
#include <cstdlib>

struct temporary_output {
    char* name;        // the file's name, malloc'd; null once renamed or never made
    std::FILE* stream; // open for writing as a text stream, null once closed

    ~temporary_output()
    {
        if (stream != nullptr)
            std::fclose(stream);
        if (name != nullptr)
            std::remove(name);
        std::free(name);
    }
};

// Creates a new, empty file in the directory of `target`, named after it,
// and opens it as a text stream for writing ("w"). Returns 0, or -1 when no
// such file could be made.
int create_beside(const char* target, temporary_output* output);

// Closes the stream, checked as close_output checks it, and renames the file
// over `target` (replacing it on Windows too). Returns 0, or -1 when the
// close or the rename failed: the file is then removed by the owner.
int replace_target(temporary_output* output, const char* target);
