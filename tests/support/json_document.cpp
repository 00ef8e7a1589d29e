// A strict reader of the JSON documents bindlist writes, for tests that decode them back to the file's bytes.
#include "json_document.h"

#include <cctype>

// Parses a document by recursive descent: the entry point wraps the text in a reader, whose value
// function calls itself for each array item and object member while one shared position moves
// forward. A failing step returns false, its callers pass that up, and the error text travels back
// in the result. The lookup by member name serves the finished tree, and also the parser itself,
// which uses it to refuse a repeated name.
const json_value* json_value::member(const std::string& name) const
{
    for (std::size_t i = 0; i < member_names.size(); ++i)
        if (member_names[i] == name)
            return &member_values[i];
    return nullptr;
}

namespace {

// Holds the document by reference, so the string must outlive the reader. at is the next byte to
// read, and error stays empty until something fails.
struct reader {
    const std::string& text;
    std::size_t at = 0;
    std::string error;

    bool fail(const std::string& why)
    {
        // Only the first failure is recorded, so the message names the place where reading
        // stopped.
        if (error.empty())
            error = "at byte " + std::to_string(at) + ": " + why;
        return false;
    }

    void skip_blanks()
    {
        // A tab or carriage return is not skipped, so it fails at whatever token was due there.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n'))
            ++at;
    }

    bool expect(char c)
    {
        skip_blanks();
        if (at >= text.size() || text[at] != c)
            return fail(std::string("expected '") + c + "'");
        ++at;
        return true;
    }

    static int hex_digit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }

    bool string(std::string& out)
    {
        if (!expect('"'))
            return false;
        for (;;) {
            if (at >= text.size())
                return fail("unterminated string");
            const auto c = static_cast<unsigned char>(text[at++]);
            if (c == '"')
                return true;
            if (c < 0x20 || c >= 0x7F)
                return fail("a byte that is not printable ASCII");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at >= text.size())
                return fail("cut escape");
            const char e = text[at++];
            if (e == '"' || e == '\\') {
                out += e;
                continue;
            }
            // The length test comes before the digit loop, which then reads four bytes without
            // checking the end again.
            if (e != 'u' || at + 4 > text.size())
                return fail(std::string("an escape other than \\\", \\\\ and \\u00XX: \\") + e);
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hex_digit(text[at++]);
                if (digit < 0)
                    return fail("bad \\u digits");
                code = code * 16 + digit;
            }
            if (code > 0xFF)
                return fail("a character above U+00FF");
            // Each character has one accepted spelling: A must stand as itself, while a quote, a
            // backslash, a control byte or 0x7F must be escaped.
            if (code >= 0x20 && code < 0x7F && code != '"' && code != '\\')
                return fail("printable ASCII escaped");
            out += static_cast<char>(code);
        }
    }

    bool value(json_value& out)
    {
        skip_blanks();
        if (at >= text.size())
            return fail("a value is missing");
        const char c = text[at];
        if (c == '"') {
            out.kind = json_value::type::string;
            return string(out.text);
        }
        if (c == '{') {
            out.kind = json_value::type::object;
            ++at;
            skip_blanks();
            if (at < text.size() && text[at] == '}') {
                ++at;
                return true;
            }
            for (;;) {
                std::string key;
                if (!string(key) || !expect(':'))
                    return false;
                // The lookup has to come before the name is added, or each key would find itself.
                if (out.member(key) != nullptr)
                    return fail("member repeated: " + key);
                // Name and value are appended together, because member pairs them by index. The
                // nested call grows only the new value's own vectors, so the reference to back()
                // stays valid.
                out.member_names.push_back(key);
                out.member_values.emplace_back();
                if (!value(out.member_values.back()))
                    return false;
                skip_blanks();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                return expect('}');
            }
        }
        if (c == '[') {
            out.kind = json_value::type::array;
            ++at;
            skip_blanks();
            if (at < text.size() && text[at] == ']') {
                ++at;
                return true;
            }
            for (;;) {
                out.items.emplace_back();
                if (!value(out.items.back()))
                    return false;
                skip_blanks();
                // A comma goes straight on to the next item, so [1,] fails with "no value" at the
                // closing bracket.
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                return expect(']');
            }
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            out.kind = json_value::type::number;
            const bool negative = c == '-';
            if (negative)
                ++at;
            if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
                return fail("bad number");
            // A lone 0 passes, but 05 is refused.
            if (text[at] == '0' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])))
                return fail("a number with a leading zero");
            long long n = 0;
            // The bound stops the loop long before long long could overflow: n is below 10^12 when
            // a digit is added, so it stays below 10^13. Digits left over from a longer number
            // then fail as an unexpected byte in the caller.
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && n < 1000000000000LL)
                n = n * 10 + (text[at++] - '0');
            if (at < text.size() && (text[at] == '.' || text[at] == 'e' || text[at] == 'E'))
                return fail("not an integer");
            out.number = negative ? -n : n;
            return true;
        }
        for (const char* word : {"true", "false", "null"}) {
            const std::string w = word;
            // compare stops at the end of the text, so a cut word such as "tru" just does not
            // match.
            if (text.compare(at, w.size(), w) == 0) {
                at += w.size();
                out.kind = w == "null" ? json_value::type::null : json_value::type::boolean;
                out.number = w == "true";
                return true;
            }
        }
        return fail("no value");
    }
};

}  // namespace

json_reading read_bindlist_json(const std::string& document)
{
    json_reading reading;
    reader r{document, 0, {}};
    if (!r.value(reading.value)) {
        // The value may be partly filled here; only ok tells whether it is whole.
        reading.error = r.error;
        return reading;
    }
    // The length is tested first, which keeps document[r.at] in range. Blanks after the value are
    // not skipped, so a space before the line feed is refused, as is a second line feed.
    if (r.at + 1 != document.size() || document[r.at] != '\n') {
        reading.error = "the document does not end with its value and one line feed";
        return reading;
    }
    reading.ok = true;
    return reading;
}
