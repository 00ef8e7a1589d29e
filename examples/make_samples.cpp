// Writes the bindlist samples (a key set table and single-key files) from their description in words.
//
//   make_samples SOURCE DIR          writes every file SOURCE describes into DIR
//   make_samples --check SOURCE DIR  compares them with the files in DIR instead
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "function_names.h"
#include "key_names.h"
#include "key_set_writer.h"

namespace {

// Exit statuses of main, kept apart so that a calling script can tell samples that differ from a
// run that could not do its work.
constexpr int exit_done = 0;
constexpr int exit_samples_differ = 1;
// Also returned for a wrong command line and for an output file that cannot be written.
constexpr int exit_bad_source = 2;

// One file under construction. is_table decides which half is filled: table for a .set file,
// numbers for a single-key file; the other half stays empty.
struct sample_file {
    std::string name;
    bool is_table;  // .set; else a single-key file
    key_set_image table;
    std::vector<long long> numbers;
    // Counts binding lines for both sorts of file; it is what refuses a second binding in a
    // single-key file, and a single-key file with none.
    int bindings = 0;
};

struct source_error {
    // Counted from 1; 0 means the error belongs to no particular line.
    int line;
    std::string message;
};

// Looks in key_names first, so a one-character name listed there wins over the plain character
// code. Returns -1 for an unknown name, the empty one included unless the table lists it.
int key_code_named(const std::string& name)
{
    for (int row = 0; row < key_name_count; ++row) {
        if (name == key_names[row].name)
            return key_names[row].code;
    }
    // A single character is the key that types it, with no scan code.
    if (name.size() == 1)
        return static_cast<unsigned char>(name[0]);
    return -1;
}

int function_code_named(const std::string& name)
{
    for (int row = 0; row < function_name_count; ++row) {
        if (name == function_names[row].name)
            return function_names[row].code;
    }
    return -1;
}

// Splits a line into words; a word in double quotes keeps its blanks, and
// within it \" and \\ stand for " and \.
bool split_words(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    // quoted grows in step with words, one flag for each word, so that later code can tell the
    // text "fn:x" from the step fn:x.
    std::size_t at = 0;
    while (at < line.size()) {
        // Counting the carriage return as a blank lets a source with DOS line ends read the same
        // as one without.
        if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
            ++at;
        } else if (line[at] == '#' && words.empty() && (at + 1 == line.size() || line[at + 1] == ' ')) {
            break;  // a comment line; "#a" on its own is Alt+A
        } else if (line[at] == '"') {
            std::string word;
            ++at;
            while (at < line.size() && line[at] != '"') {
                // The backslash is dropped and the character after it is taken as it stands, so an
                // escaped quote does not end the word.
                if (line[at] == '\\' && at + 1 < line.size())
                    ++at;
                word += line[at++];
            }
            // The line ended before the closing quote; the caller reports it with its line number.
            if (at == line.size())
                return false;
            ++at;
            words.push_back(word);
            quoted.push_back(true);
        } else {
            // An unquoted word runs to the next blank, so a quote in its middle is an ordinary
            // character: ab"c is one word.
            const std::size_t end = line.find_first_of(" \t\r", at);
            words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
            quoted.push_back(false);
            at = end == std::string::npos ? line.size() : end;
        }
    }
    return true;
}

// Splits at every '+' and fills key1, key2 and key3 in that order; keys not given keep the 0 the
// caller set. For example, "a+b" makes two parts and leaves key3 at 0. The '+' key itself can only
// be given by a name from key_names, since the sign always separates.
bool parse_keys(const std::string& text, set_binding& b, std::string& error)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        parts.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    if (parts.size() > 3) {
        error = "more than three keys in " + text;
        return false;
    }
    std::uint16_t* keys[] = {&b.key1, &b.key2, &b.key3};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int code = key_code_named(parts[i]);
        // 0 is refused along with -1, because 0 in a key field stands for no key.
        if (code <= 0) {
            error = "no key named '" + parts[i] + "'";
            return false;
        }
        *keys[i] = static_cast<std::uint16_t>(code);
    }
    return true;
}

// Appends one step for each fn: or key: word, and one for each byte of a quoted word: "hi" becomes
// 104, 105. The caller passes from to skip the keys and the kind.
bool parse_steps(const std::vector<std::string>& words, const std::vector<bool>& quoted, std::size_t from,
                 std::vector<std::uint16_t>& steps, std::string& error)
{
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (quoted[i]) {
            for (const char c : word)
                steps.push_back(static_cast<unsigned char>(c));
            continue;
        }
        // Stays -1 when the word has neither prefix, so that case and an unknown name end in the
        // same error.
        int code = -1;
        if (word.rfind("fn:", 0) == 0)
            code = function_code_named(word.substr(3));
        else if (word.rfind("key:", 0) == 0)
            code = key_code_named(word.substr(4));
        // A step of 0 would read as the 0 that add_binding writes after the last step of a
        // single-key macro.
        if (code <= 0) {
            error = "a step is fn:NAME, key:NAME or \"text\", not " + word;
            return false;
        }
        steps.push_back(static_cast<std::uint16_t>(code));
    }
    return true;
}

bool parse_number(const std::string& word, long long& number)
{
    char* end = nullptr;
    number = std::strtoll(word.c_str(), &end, 10);
    // The whole word must be a number, so "12x" fails. The empty word needs its own test, since
    // there end already points at the closing zero byte.
    return !word.empty() && *end == '\0';
}

// A binding line: KEYS KIND WHAT...
bool add_binding(sample_file& file, const std::vector<std::string>& words, const std::vector<bool>& quoted,
                 std::string& error)
{
    if (words.size() < 2) {
        error = "a binding line is KEYS KIND WHAT";
        return false;
    }
    set_binding b{};
    if (!parse_keys(words[0], b, error))
        return false;
    const std::string& kind = words[1];
    std::vector<std::uint16_t> steps;
    if (kind == "function" && words.size() == 3) {
        const int code = function_code_named(words[2]);
        // Unlike in a macro step, code 0 is accepted here, because nothing in a plain binding ends
        // at a 0.
        if (code < 0) {
            error = "no function named " + words[2];
            return false;
        }
        // Functions and characters share kind 0; only the value tells them apart. "char A" stores
        // 65.
        b = {b.key1, b.key2, b.key3, 0, static_cast<std::uint16_t>(code)};
    } else if (kind == "char" && words.size() == 3 && words[2].size() == 1) {
        b = {b.key1, b.key2, b.key3, 0, static_cast<unsigned char>(words[2][0])};
    } else if (kind == "macro" || kind == "recorded") {
        if (!parse_steps(words, quoted, 2, steps, error))
            return false;
        // The kinds stored are 1 for macro, 2 for skrib and 3 for recorded.
        b.kind = kind == "macro" ? 1 : 3;
        // A table keeps the steps in its pool and the binding's value refers to them. In a
        // single-key file value stays 0 and the steps follow the binding further down.
        if (file.is_table) {
            if (b.kind == 3) {
                error = "recorded macros live in single-key files only";
                return false;
            }
            b.value = add_macro_steps(file.table, steps);
        }
    } else if (kind == "skrib" && words.size() == 3) {
        b.kind = 2;
        long long index = 0;
        if (file.is_table) {
            b.value = add_pool_text(file.table, words[2]);
        } else if (parse_number(words[2], index)) {
            b.value = static_cast<std::uint16_t>(index);
        } else {
            error = "a single-key file keeps no SKRIB name, only a pool index";
            return false;
        }
    } else {
        error = "a kind is function NAME, char C, macro STEPS, recorded STEPS or skrib NAME";
        return false;
    }

    ++file.bindings;
    if (file.is_table) {
        file.table.bindings.push_back(b);
        return true;
    }
    // The count was raised above, so the second binding line of a file arrives here with 2.
    if (file.bindings > 1) {
        error = "a single-key file holds one binding";
        return false;
    }
    // The editor writes 16-bit words as signed numbers.
    for (const std::uint16_t word : {b.key1, b.key2, b.key3, b.kind, b.value})
        file.numbers.push_back(static_cast<std::int16_t>(word));
    // The steps follow the five words and a 0 closes them. With a as 97, the line a macro "hi"
    // gives 97 0 0 1 0 104 105 0.
    if (b.kind == 1 || b.kind == 3) {
        for (const std::uint16_t word : steps)
            file.numbers.push_back(static_cast<std::int16_t>(word));
        file.numbers.push_back(0);
    }
    return true;
}

// Each [name] line opens a file, and the binding lines after it go to the last one opened. It
// stops at the first error, and main then writes nothing, so a faulty source leaves the directory
// as it was.
bool read_source(const char* path, std::vector<sample_file>& files, source_error& error)
{
    std::ifstream in(path);
    if (!in) {
        error = {0, "cannot read the source"};
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!split_words(line, words, quoted)) {
            error = {number, "a quote is not closed"};
            return false;
        }
        if (words.empty())
            continue;
        if (words[0].size() > 2 && words[0].front() == '[' && words[0].back() == ']') {
            sample_file file;
            file.name = words[0].substr(1, words[0].size() - 2);
            // The name must be longer than the suffix: "a.set" is a table, while ".set" alone is a
            // single-key file.
            file.is_table = file.name.size() > 4 && file.name.substr(file.name.size() - 4) == ".set";
            files.push_back(file);
            continue;
        }
        if (files.empty()) {
            error = {number, "a binding before the first [file]"};
            return false;
        }
        // add_binding knows only the message; the line number is added here.
        if (!add_binding(files.back(), words, quoted, error.message)) {
            error.line = number;
            return false;
        }
    }
    // This can only be checked once the whole source is read. A table may stay empty.
    for (const sample_file& file : files) {
        if (file.bindings == 0 && !file.is_table) {
            error = {0, file.name + " holds no binding"};
            return false;
        }
    }
    return true;
}

std::string file_bytes(const sample_file& file)
{
    if (file.is_table)
        return key_set_bytes(file.table);
    // DOS text, as the editor's single_key_save writes it.
    return single_key_text(file.numbers, "\r\n");
}

// Binary mode keeps the "\r\n" pairs as they are, so the comparison is byte for byte. found tells
// a missing file from an empty one, as both give an empty string.
std::string read_whole(const std::string& path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: make_samples [--check] SOURCE DIR\n");
        return exit_bad_source;
    }
    // Counting from the end finds SOURCE and DIR with or without --check.
    const char* source = argv[argc - 2];
    const std::string dir = argv[argc - 1];
    std::vector<sample_file> files;
    source_error error;
    if (!read_source(source, files, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", source, error.line, error.message.c_str());
        return exit_bad_source;
    }

    int status = exit_done;
    // A file that differs or cannot be written does not end the loop, so one run reports them all.
    for (const sample_file& file : files) {
        const std::string path = dir + "/" + file.name;
        const std::string bytes = file_bytes(file);
        if (check) {
            bool found = false;
            // read_whole has to stand first, because it sets the found tested after it.
            if (read_whole(path, found) != bytes || !found) {
                std::fprintf(stderr, "%s is not what %s describes; make it anew with make_samples\n", path.c_str(),
                             source);
                status = exit_samples_differ;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes the buffered bytes out while the result can still be tested; a failed
        // open shows up here too.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = exit_bad_source;
        }
    }
    return status;
}
