#pragma once
// The one place that asks the operating system about files beyond what the
// standard streams can tell: whether two names are the same file, and
// whether a name is a directory. POSIX and Windows each have their own form.

struct file_identity {
    int known;                 // 0 when the name could not be examined
    unsigned long long volume; // device, or volume serial number
    unsigned long long index;  // inode, or file index on the volume
};

// Fills `id` for an existing file; id->known is 0 when it does not exist or
// cannot be examined.
void identify_file(const char* name, file_identity* id);

// 1 when both identities are known and name the same file.
int same_file(const file_identity* a, const file_identity* b);

// 1 when both names exist and are the same file, by identity, not by name.
int same_file_names(const char* a, const char* b);

// 1 when both names exist and are the same file, and that file keeps what
// is written to it (a regular file, a block device): a run that writes one
// name while it reads the other destroys its content. A character device
// (a terminal, the null device) or a pipe keeps nothing, so two names may
// share it.
int same_stored_file(const char* a, const char* b);

// 1 when the name exists and is a directory.
int is_directory(const char* name);

// 1 when the name exists and is neither a regular file nor a directory (a
// device, a pipe): a file renamed over it would take its place.
int is_special_file(const char* name);
