#include "tests/e2e/e2e_main.h"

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
    int status = RUN_ALL_TESTS();
    // A run that skipped a case and failed none exits 77, which ctest shows
    // as skipped (SKIP_RETURN_CODE); the skipped cases and their reasons
    // stand in the log above.
    if (status == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return E2E_SKIPPED;
    return status;
}
