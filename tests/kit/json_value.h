#pragma once
// A strict JSON parser for the tests, so that the listers' --json output is
// checked as a JSON reader sees it, not as text.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct json_value {
    enum kind_t { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
    bool boolean = false;
    std::string number; // the number's text; the listers write whole numbers
    std::string text;   // a string as UTF-8; \uDC80-\uDCFF give back the byte 0x80-0xFF
    std::vector<json_value> items;
    std::map<std::string, json_value> members;
    std::vector<std::string> order; // the members' names in the order written

    // A member; a null value when there is none.
    const json_value& operator[](const std::string& name) const;
    std::uint64_t whole() const; // a whole number's value
};

// Parses the whole text as one JSON value. Returns false, with the reason
// and where, on anything that is not valid JSON (trailing text included).
bool parse_json(const std::string& text, json_value* value, std::string* error);
