#pragma once
// Files for the tests: scratch directories that no other run shares, whole
// files written and read back byte for byte, and streams that read bytes.

#include <cstdio>
#include <string>
#include <vector>

// A new empty directory under the system's temporary directory, created
// under a name no other process holds (mkdtemp, or its Windows equivalent).
std::string make_temp_dir();

// Removes the directory and all below it, links not followed; access a case
// took away is given back first.
void remove_tree(const std::string& path);

// This process's own scratch directory, made on first use and removed when
// the process exits, so that two test runs at once never meet.
const std::string& scratch_dir();

// Writes the exact bytes; a failure stops the run.
void write_file(const std::string& path, const std::string& content);

// The names in a directory, sorted, without "." and ".."; none when it
// cannot be read.
std::vector<std::string> names_in(const std::string& dir);

// Reads a whole file; sets *exists to false when it cannot be opened.
std::string read_file(const std::string& path, bool* exists);

// A binary stream positioned at the start of these bytes, gone when closed.
std::FILE* stream_of(const std::string& bytes);
