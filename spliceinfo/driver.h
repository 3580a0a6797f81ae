#pragma once
// The front of spliceinfo: the listers' command line, each input read in
// turn as splicer would read it, the report on standard output, failures
// on standard error.

// The whole run; returns the exit status: LISTER_EXIT_GOOD, _PROBLEM when
// the join has a problem, _TROUBLE when the work could not be done.
int spliceinfo_main(int argc, char** argv);
