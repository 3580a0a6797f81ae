#pragma once
// The front of tableinfo: the listers' command line, each input listed in
// turn, and the exit status for them all.

// The whole run; returns LISTER_EXIT_GOOD, LISTER_EXIT_PROBLEM or
// LISTER_EXIT_TROUBLE.
int tableinfo_main(int argc, char** argv);
