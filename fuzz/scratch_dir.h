#pragma once
// One scratch directory for the whole fuzzing process, for harnesses that
// run a program on named files; it is removed when the process exits.

#include <string>

const std::string& scratch_dir();
