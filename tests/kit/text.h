#pragma once
// Text for the tests' expectations: the line ends of Windows text streams,
// replacement, and bytes spelled out for failure messages.

#include <string>

// Every `from` in the text replaced by `to`, left to right.
std::string replace_all(const std::string& text, const std::string& from, const std::string& to);

// The text with every LF made CR LF, as a Windows text stream writes it.
std::string with_crlf(const std::string& text);

// Text copied line by line through Windows text streams: CR LF read as LF,
// every LF written as CR LF.
std::string as_windows_text(const std::string& text);

// Printable form of bytes for failure messages: \n, \r, \xNN spelled out.
std::string show_bytes(const std::string& bytes);
