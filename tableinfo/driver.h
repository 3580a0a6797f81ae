#pragma once
// The front of tableinfo: every word a file name, standard input without
// one; each image listed in turn, failures named on standard error.

// The whole run; returns the exit status, 0 or -1 when any input failed.
int tableinfo_main(int argc, char** argv);
