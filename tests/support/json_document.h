// A strict reader of the JSON documents bindlist writes, for tests that decode them back to the file's bytes.
#pragma once

#include <string>
#include <vector>

// One JSON value. Strings hold the bytes of their characters U+0000-U+00FF
// (Latin-1): a character above U+00FF is a reading error.
struct json_value {
    enum class type { null, boolean, number, string, array, object } kind = type::null;
    long long number = 0;
    std::string text;
    std::vector<json_value> items;
    // An object's members in the document's order: their names, and their
    // values at the same places.
    std::vector<std::string> member_names;
    std::vector<json_value> member_values;

    // The member of that name, or nullptr.
    const json_value* member(const std::string& name) const;
};

struct json_reading {
    bool ok = false;
    std::string error;  // where and why, when not ok
    json_value value;
};

// Reads a whole document written the way bindlist writes them: only printable
// ASCII, no escape but \", \\ and \u00XX, only blanks and line feeds between
// tokens, integers only, no member repeated, and one line feed at the end.
json_reading read_bindlist_json(const std::string& document);
