#include "e2e_main.h"

#include <gtest/gtest.h>

namespace {

e2e_target& started_target()
{
    static e2e_target target;
    return target;
}

} // namespace

const e2e_target& program_under_test()
{
    return started_target();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!parse_target(argc, argv, &started_target()))
        return 2;
    return RUN_ALL_TESTS();
}
