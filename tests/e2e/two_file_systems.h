#pragma once
// Two files with the same inode number on two file systems: each the first
// file of a fresh tmpfs, mounted on a/ and b/ of the case's working
// directory in a mount namespace of the run's own (unshare -rm).

#include <string>

#include "tests/e2e/e2e_runner.h"

// Why this target cannot be run so, or "" when it can.
std::string two_file_systems_skip_reason(const e2e_target& target);

// The target started in such a namespace: the given file `input` is copied
// to a/`input`, an empty b/`output` is made, the run ends with status 99
// unless the two have the same inode number, and after the program b/`output`
// is copied to `result` beside them, before the mounts go.
e2e_target on_two_file_systems(const e2e_target& target, const std::string& input, const std::string& output,
                               const std::string& result);

// Makes the mount points a/ and b/ in the working directory.
void make_mount_points(const std::string& dir);
