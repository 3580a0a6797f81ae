#pragma once
// The whole of splicer but the preparing of its standard streams, so that
// the fuzz harnesses run it in-process.

// The whole run; returns the exit status, 0 or -1.
int splicer_main(int argc, char** argv);
