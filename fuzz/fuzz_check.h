#pragma once
// The harnesses' assertion: a broken property must stop the run with a
// crash that libFuzzer reports and whose input it keeps.

// Prints "property failed: <what>" and aborts unless the condition holds.
void fuzz_check(bool holds, const char* what);
