// A single-key file of some 10 MB of steps, and the documents bindlist writes for it, built step by step.
#pragma once

#include <cstddef>
#include <string>

#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

// F1 bound to a macro of pairs of steps: the function help, then a keystroke
// that changes from pair to pair, so that a document put together in the
// wrong order differs from the one expected.
inline constexpr std::size_t long_macro_pairs = 1000000;

inline char typed_in_pair(std::size_t pair)
{
    return static_cast<char>('a' + pair % 26);
}

inline std::string long_single_key_text(std::size_t pairs)
{
    std::vector<long long> numbers = {0x3B00, 0, 0, 1, 0};
    numbers.reserve(5 + 2 * pairs + 1);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        numbers.push_back(10004);
        numbers.push_back(typed_in_pair(pair));
    }
    numbers.push_back(0);
    return single_key_text(numbers);
}

inline std::string long_json_document(const std::string& file_name, std::size_t pairs)
{
    std::string steps;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        steps += pair == 0 ? "\n      {\"function\": \"help\"}" : ",\n      {\"function\": \"help\"}";
        steps += ",\n      {\"keystrokes\": \"";
        steps += typed_in_pair(pair);
        steps += "\"}";
    }
    return "{\n  \"file\": \"" + file_name + "\",\n  \"mode\": \"single-key\",\n  \"bindings\": [\n" +
           "    {\"keys\": \"f1\", \"codes\": [15104, 0, 0], \"kind\": \"macro\", \"steps\": [" + steps +
           "\n    ]}\n  ]\n}\n";
}

// The rows of the steps in the page's table.
inline std::string long_html_steps(std::size_t pairs)
{
    std::string rows;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        rows += "<li>Function <code>help</code></li>\n<li>Keystrokes <code>";
        rows += typed_in_pair(pair);
        rows += "</code></li>\n";
    }
    return rows;
}

// F1 bound to a macro that is one keystroke run: the words of pattern, each
// typing its byte, repeats times over.
inline std::string one_run_single_key_text(const std::vector<long long>& pattern, std::size_t repeats)
{
    std::vector<long long> numbers = {0x3B00, 0, 0, 1, 0};
    numbers.reserve(5 + pattern.size() * repeats + 1);
    for (std::size_t repeat = 0; repeat < repeats; ++repeat)
        numbers.insert(numbers.end(), pattern.begin(), pattern.end());
    numbers.push_back(0);
    return single_key_text(numbers);
}
