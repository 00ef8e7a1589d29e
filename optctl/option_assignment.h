// One NAME=VALUE of --set: its form, its option and the word it stores, checked before any file is opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

struct option_assignment {
    std::string_view text;  // NAME=VALUE as given, for the messages
    std::size_t row = 0;    // in option_rows
    std::int16_t value = 0;
};

enum class assignment_fault {
    none,
    no_equals_sign,  // no NAME=VALUE at all
    empty_value,
    not_a_number,    // anything but an optional '-' and decimal digits
    beyond_a_word,   // below -32768 or above 32767: no word holds it, and none is wrapped
    unknown_name,
};

struct parsed_assignment {
    assignment_fault fault = assignment_fault::none;
    option_assignment assignment;
};

// The form of the value is judged before the name, so that a script learns of
// every malformed word first; the range waits for the stored values, since a
// value equal to the stored one is taken whatever it is.
parsed_assignment parse_assignment(std::string_view text);

// What is wrong, as the one line of the refusal says it after the assignment.
// Written straight to the stream: a refusal takes no memory it might not get.
void put_assignment_fault(std::FILE* stream, assignment_fault fault);

// Why the menu could not store value in the row's word, as the same line
// says it; nothing when it can.
void put_unstorable_reason(std::FILE* stream, std::size_t row, std::int16_t value);
