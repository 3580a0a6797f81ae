/*
 * Creates the directory on the first call and registers its removal with atexit; later calls
 * return the same name.
 */
#include "scratch_dir.h"

#include <cstdlib>

#include "../tests/e2e_runner.h"

namespace {

std::string scratch_dir_name;

void remove_scratch_dir()
{
    remove_tree(scratch_dir_name);
}

} // namespace

const std::string& scratch_dir()
{
    if (scratch_dir_name.empty()) {
        scratch_dir_name = make_temp_dir();
        std::atexit(remove_scratch_dir);
    }
    return scratch_dir_name;
}
