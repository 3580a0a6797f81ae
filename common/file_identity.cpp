/*
 * Answers questions about files by name, through Win32 calls on Windows and stat elsewhere. Each
 * branch reduces a file to a volume and index pair, and the comparisons at the end, shared by
 * both, work on such pairs. Nothing is cached, so an answer holds only until the file is replaced.
 */
#include "common/file_identity.h"

#ifdef _WIN32
#include <windows.h>

// FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too; no access right
// is asked for, so a file open elsewhere can still be examined.
static HANDLE open_to_examine(const char* name)
{
    return CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The file's GetFileType, or -1 when it cannot be opened.
static int file_type(const char* name)
{
    HANDLE h = open_to_examine(name);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    const int type = static_cast<int>(GetFileType(h));
    CloseHandle(h);
    return type;
}

void identify_file(const char* name, file_identity* id)
{
    id->known = 0;
    id->volume = 0;
    id->index = 0;
    HANDLE h = open_to_examine(name);
    if (h == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        id->known = 1;
        id->volume = info.dwVolumeSerialNumber;
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined; high 1 and low 5 give 0x100000005.
        id->index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(h);
}

// A disk file, not a character device or a pipe.
static int holds_content(const char* name)
{
    return file_type(name) == FILE_TYPE_DISK;
}

int is_special_file(const char* name)
{
    const int type = file_type(name);
    // The -1 of a name that cannot be opened must not pass for a special type.
    return type >= 0 && type != FILE_TYPE_DISK;
}

int is_directory(const char* name)
{
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

#else
#include <sys/stat.h>

void identify_file(const char* name, file_identity* id)
{
    struct stat st;
    id->known = 0;
    id->volume = 0;
    id->index = 0;
    // stat follows symbolic links, so a link and its target get the same identity.
    if (stat(name, &st) != 0)
        return;
    id->known = 1;
    id->volume = static_cast<unsigned long long>(st.st_dev);
    id->index = static_cast<unsigned long long>(st.st_ino);
}

static int holds_content(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
}

int is_special_file(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int is_directory(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

int same_file(const file_identity* a, const file_identity* b)
{
    // Unknown identities hold 0 and 0, so without the known tests two missing files would compare
    // equal.
    return a->known && b->known && a->volume == b->volume && a->index == b->index;
}

int same_file_names(const char* a, const char* b)
{
    file_identity a_id;
    file_identity b_id;
    identify_file(a, &a_id);
    identify_file(b, &b_id);
    return same_file(&a_id, &b_id);
}

int same_stored_file(const char* a, const char* b)
{
    // Testing one name is enough, as both lead to the same file by then.
    return same_file_names(a, b) && holds_content(a);
}
