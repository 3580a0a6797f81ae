#pragma once
// A write past the file-size limit (ulimit -f) ends the process with
// SIGXFSZ by default, before the program can say a word. With the signal
// ignored, the write fails with EFBIG instead, and the program reports it
// like any other failed write.

// Called first thing by each program. Does nothing where there is no such
// signal (Windows).
void ignore_file_size_signal();
