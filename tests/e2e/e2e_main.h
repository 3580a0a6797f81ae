#pragma once
// The one main of the end-to-end test programs: GoogleTest's options first,
// then the program under test and any launcher words (see parse_target).

#include "tests/e2e/e2e_runner.h"

// The name of the program this runner is built for ("splicer", say), given
// in its table file; known before GoogleTest lists the cases.
extern const char* const e2e_program;

// The program the test binary was started for.
const e2e_target& program_under_test();

// The exit status of a run that skipped a case and failed none.
constexpr int E2E_SKIPPED = 77;
