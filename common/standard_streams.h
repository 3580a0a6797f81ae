#pragma once
// The standard streams as the programs need them before they open anything.

// Called first thing by each program.
//
// A descriptor 0, 1 or 2 that the caller left closed is opened on the null
// device, so that no file the program opens takes its number and receives
// what the program writes to that stream. It is opened for the other
// direction, so that using the stream still fails as it would have on the
// closed descriptor: a lister whose standard output is closed says so.
// (The Windows runtime keeps the numbers of missing standard handles to
// itself, and its streams on them fail; there is nothing to open.)
//
// Standard output that is not an interactive console gets a full buffer of
// IO_BLOCK_SIZE: one Windows runtime leaves a character device (NUL, a
// device file) unbuffered, one system call per character. A console keeps
// the runtime's own line-by-line behaviour.
void prepare_standard_streams();

// 1 when the descriptor `fd` is an interactive terminal (on Windows a
// console, not the NUL device, which the runtime's _isatty also counts).
int is_console(int fd);
