/*
 * Reads JSON by recursive descent: value picks a reader by the next character and calls itself for
 * what arrays and objects hold. The readers share one parser, whose `at` is the reading position
 * and whose `error` keeps the first failure; a false result passes up to parse_json, which also
 * checks that only blanks follow the value. Readers add to the json_value they are given, so it
 * must be fresh, as parse_json and the loop in value make it.
 */
#include "tests/kit/json_value.h"

#include <cstdlib>

namespace {

struct parser {
    const std::string& s;
    std::size_t at;
    std::string error;
};

bool fail(parser* p, const std::string& why)
{
    // The first reason is kept, so that a later one cannot hide where reading stopped.
    if (p->error.empty())
        p->error = why + " at offset " + std::to_string(p->at);
    return false;
}

void blanks(parser* p)
{
    while (p->at < p->s.size() &&
           (p->s[p->at] == ' ' || p->s[p->at] == '\t' || p->s[p->at] == '\n' || p->s[p->at] == '\r'))
        ++p->at;
}

bool literal(parser* p, const char* word)
{
    // Moves on with each match, so a failure names the offset of the first difference. What
    // follows the word is the caller's to check: "nullx" fails as text after the value.
    for (std::size_t k = 0; word[k] != '\0'; ++k, ++p->at)
        if (p->at >= p->s.size() || p->s[p->at] != word[k])
            return fail(p, std::string("expected ") + word);
    return true;
}

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
void put_utf8(std::string* out, unsigned long c)
{
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | c >> 6);
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | c >> 12);
        *out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | c >> 18);
        *out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool hex4(parser* p, unsigned long* value)
{
    if (p->at + 4 > p->s.size())
        return fail(p, "short \\u escape");
    *value = 0;
    for (int k = 0; k < 4; ++k) {
        char c = p->s[p->at++];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0)
            return fail(p, "bad \\u escape");
        *value = *value * 16 + static_cast<unsigned long>(d);
    }
    return true;
}

bool string_value(parser* p, std::string* out)
{
    if (!literal(p, "\""))
        return false;
    while (true) {
        if (p->at >= p->s.size())
            return fail(p, "unterminated string");
        // Unsigned, as bytes from 0x80 up would be negative in a signed char and be taken for
        // control characters.
        unsigned char c = static_cast<unsigned char>(p->s[p->at++]);
        if (c == '"')
            return true;
        if (c < 0x20)
            return fail(p, "control character in string");
        if (c != '\\') {
            *out += static_cast<char>(c);
            continue;
        }
        if (p->at >= p->s.size())
            return fail(p, "unterminated escape");
        char e = p->s[p->at++];
        switch (e) {
        case '"': *out += '"'; break;
        case '\\': *out += '\\'; break;
        case '/': *out += '/'; break;
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'u': {
            unsigned long u = 0;
            if (!hex4(p, &u))
                return false;
            if (u >= 0xD800 && u <= 0xDBFF && p->s.compare(p->at, 2, "\\u") == 0) {
                std::size_t back = p->at;
                p->at += 2;
                unsigned long low = 0;
                if (!hex4(p, &low))
                    return false;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    break;
                }
                // Not a pair: go back, so that the loop reads the second escape by itself.
                p->at = back;
            }
            if (u >= 0xDC80 && u <= 0xDCFF)
                *out += static_cast<char>(u - 0xDC00); // an undecodable byte
            else
                put_utf8(out, u);
            break;
        }
        default: return fail(p, "bad escape");
        }
    }
}

bool value(parser* p, json_value* v, int depth);

bool number_value(parser* p, json_value* v)
{
    std::size_t start = p->at;
    if (p->at < p->s.size() && p->s[p->at] == '-')
        ++p->at;
    std::size_t digits = p->at;
    while (p->at < p->s.size() && p->s[p->at] >= '0' && p->s[p->at] <= '9')
        ++p->at;
    // Refuses "-" alone and leading zeros: "0" and "-0" pass, "01" does not.
    if (p->at == digits || (p->s[digits] == '0' && p->at - digits > 1))
        return fail(p, "bad number");
    if (p->at < p->s.size() && (p->s[p->at] == '.' || p->s[p->at] == 'e' || p->s[p->at] == 'E'))
        return fail(p, "the listers write whole numbers only");
    v->kind = json_value::NUMBER;
    v->number = p->s.substr(start, p->at - start);
    return true;
}

bool value(parser* p, json_value* v, int depth)
{
    // Bounds the recursion, and with it the stack: the outermost value has depth 0, so 65 nested
    // arrays pass and a value inside the 65th fails.
    if (depth > 64)
        return fail(p, "nested too deep");
    blanks(p);
    if (p->at >= p->s.size())
        return fail(p, "value expected");
    char c = p->s[p->at];
    if (c == 'n')
        return literal(p, "null");
    if (c == 't' || c == 'f') {
        v->kind = json_value::BOOLEAN;
        v->boolean = c == 't';
        return literal(p, c == 't' ? "true" : "false");
    }
    if (c == '"') {
        v->kind = json_value::STRING;
        return string_value(p, &v->text);
    }
    if (c == '[' || c == '{') {
        const bool array = c == '[';
        v->kind = array ? json_value::ARRAY : json_value::OBJECT;
        ++p->at;
        blanks(p);
        // The empty case stands apart, so that a value must follow each comma: "[1,]" fails in
        // number_value at the "]".
        if (p->at < p->s.size() && p->s[p->at] == (array ? ']' : '}')) {
            ++p->at;
            return true;
        }
        while (true) {
            json_value item;
            if (array) {
                if (!value(p, &item, depth + 1))
                    return false;
                v->items.push_back(item);
            } else {
                std::string name;
                blanks(p);
                if (!string_value(p, &name))
                    return false;
                blanks(p);
                if (!literal(p, ":") || !value(p, &item, depth + 1))
                    return false;
                // The map holds one value per name, so a repeat would otherwise replace the first
                // unnoticed.
                if (v->members.count(name) != 0)
                    return fail(p, "member " + name + " twice");
                v->members[name] = item;
                v->order.push_back(name);
            }
            blanks(p);
            if (p->at < p->s.size() && p->s[p->at] == ',') {
                ++p->at;
                continue;
            }
            return literal(p, array ? "]" : "}");
        }
    }
    // Whatever starts no other kind is tried as a number, so a stray character is reported as "bad
    // number".
    return number_value(p, v);
}

} // namespace

const json_value& json_value::operator[](const std::string& name) const
{
    // Static, so the reference outlives the call and lookups can be chained through missing names.
    static const json_value none;
    auto found = members.find(name);
    return found == members.end() ? none : found->second;
}

std::uint64_t json_value::whole() const
{
    // A value that is no number has empty text and gives 0; strtoull returns its maximum for a
    // number too large.
    return std::strtoull(number.c_str(), nullptr, 10);
}

bool parse_json(const std::string& text, json_value* v, std::string* error)
{
    parser p{text, 0, {}};
    *v = json_value{};
    bool ok = value(&p, v, 0);
    if (ok) {
        blanks(&p);
        if (p.at != text.size())
            ok = fail(&p, "text after the value");
    }
    // *error is written on failure only; *v may then hold a part of the value.
    if (!ok)
        *error = p.error;
    return ok;
}
