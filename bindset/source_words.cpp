// Cutting a source line into words and reading the numbers, texts and characters they hold.
#include "source_words.h"

#include <cstdio>

namespace {

// Longer words are cut short in messages.
constexpr std::size_t longest_word_told = 40;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// A tab fails this test too, and so does every byte from 0x80 up, whether char is signed or not:
// as a negative number it falls below 0x20, as a positive one it lies above 0x7E.
bool is_printable(char c)
{
    return c >= 0x20 && c <= 0x7E;
}

bool is_quote(char c)
{
    return c == '"' || c == '\'';
}

// Gives -1 for anything that is no hex digit. read_quoted and read_number both test for a value
// below 0.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string byte_name(unsigned char byte)
{
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", byte);
    return name;
}

// The end of the word that begins at start: the first blank outside quotes,
// or the end of the line. Tells what makes the word bad.
std::size_t scan_word(std::string_view line, std::size_t start, int line_number, bool& bad,
                      diagnostics& found)
{
    // Holds the quote character itself, so the other kind of quote is plain text inside: in "it's"
    // only the double quote closes.
    char open_quote = 0;
    std::size_t quote_start = 0;
    bool escaped = false;
    std::size_t i = start;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (open_quote == 0 && is_blank(c))
            break;
        // The scan goes on after a bad byte, so one pass tells each of them. A tab inside quotes
        // lands here as well and has to be written \x09.
        if (!is_printable(c)) {
            add_error(found, line_number, static_cast<int>(i + 1),
                      "byte " + byte_name(static_cast<unsigned char>(c)) +
                          " is not printable ASCII: write it \\x" +
                          byte_name(static_cast<unsigned char>(c)).substr(2) + " inside quotes");
            bad = true;
            escaped = false;
            continue;
        }
        // A backslash escapes only inside quotes, and only the one character after it: the second
        // quote of "a\"b" does not close the text.
        if (escaped)
            escaped = false;
        else if (open_quote != 0 && c == '\\')
            escaped = true;
        else if (open_quote != 0 && c == open_quote)
            open_quote = 0;
        else if (open_quote == 0 && is_quote(c)) {
            open_quote = c;
            quote_start = i;
        }
    }
    if (open_quote != 0) {
        // The error points at the quote that was opened, since the scan itself has run to the end
        // of the line.
        add_error(found, line_number, static_cast<int>(quote_start + 1),
                  std::string("unterminated quote: no closing ") + open_quote + " on this line");
        bad = true;
    }
    return i;
}

}  // namespace

void split_source_line(std::string_view line, int line_number, std::vector<source_word>& words,
                       diagnostics& found)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        bool bad = false;
        // line[i] is no blank here, so scan_word takes at least one byte and the loop moves on.
        const std::size_t end = scan_word(line, i, line_number, bad, found);
        // The word's text is a view into line: the characters must outlive the words.
        words.push_back({line.substr(i, end - i), line_number, static_cast<int>(i + 1), bad});
        i = end;
    }
}

std::vector<source_word> split_key_parts(const source_word& word)
{
    // Quotes and escapes are followed by the same rules as in scan_word. If the two drifted apart,
    // a '+' inside quotes could be taken for a cut.
    std::vector<source_word> parts;
    const std::string_view text = word.text;
    char open_quote = 0;
    bool escaped = false;
    std::size_t part_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (escaped)
            escaped = false;
        else if (open_quote != 0 && c == '\\')
            escaped = true;
        else if (open_quote != 0 && c == open_quote)
            open_quote = 0;
        else if (open_quote == 0 && is_quote(c))
            open_quote = c;
        else if (open_quote == 0 && c == '+') {
            // The column moves along with the part: "@k+'+'" at column 5 gives "@k" at 5 and "'+'"
            // at 5 + 3 = 8. A bad word makes its parts bad, so they stay quiet too.
            parts.push_back({text.substr(part_start, i - part_start), word.line,
                             word.column + static_cast<int>(part_start), word.bad});
            part_start = i + 1;
        }
    }
    // Runs without any '+' as well, so there is at least one part. After a '+' at the very end
    // this part is empty.
    parts.push_back(
        {text.substr(part_start), word.line, word.column + static_cast<int>(part_start), word.bad});
    return parts;
}

bool is_text(const source_word& word)
{
    return !word.text.empty() && word.text[0] == '"';
}

bool is_character(const source_word& word)
{
    return !word.text.empty() && word.text[0] == '\'';
}

bool read_quoted(const source_word& word, std::string& bytes, diagnostics& found)
{
    bytes.clear();
    const std::string_view text = word.text;
    // The word must not be empty and must begin with its quote, which is what is_text and
    // is_character test.
    const char quote = text[0];
    std::size_t i = 1;
    for (; i < text.size() && text[i] != quote; ++i) {
        if (text[i] != '\\') {
            bytes.push_back(text[i]);
            continue;
        }
        // A backslash at the end of the word gives '\0' here, which matches no escape and ends in
        // the error below.
        const char escape = i + 1 < text.size() ? text[i + 1] : '\0';
        if (escape == '\\' || escape == '"' || escape == '\'') {
            bytes.push_back(escape);
            ++i;
            continue;
        }
        // Each digit is looked up only if what comes before it is right, so low < 0 covers an
        // unknown escape, a missing digit and a character that is no digit.
        const int high = escape == 'x' && i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
        const int low = high >= 0 && i + 3 < text.size() ? hex_digit(text[i + 3]) : -1;
        if (low < 0) {
            const std::size_t shown = escape == 'x' ? std::min<std::size_t>(4, text.size() - i) : 2;
            add_error(found, word.line, word.column + static_cast<int>(i),
                      "bad escape " + quoted_word(text.substr(i, shown)) +
                          ": the escapes are \\\\, \\\", \\' and \\x with two hex digits");
            return false;
        }
        bytes.push_back(static_cast<char>(high << 4 | low));
        // With the loop's own step this passes the four characters of \x41, which gave 4 << 4 | 1
        // = 0x41.
        i += 3;
    }
    // The line was split at the closing quote, so one stands at i.
    if (i + 1 < text.size()) {
        add_error(found, word.line, word.column + static_cast<int>(i + 1),
                  "text after the closing quote: put a blank between two words");
        return false;
    }
    return true;
}

bool is_number_word(const source_word& word)
{
    return !word.text.empty() && word.text[0] >= '0' && word.text[0] <= '9';
}

bool read_number(const source_word& word, std::uint16_t& value, diagnostics& found)
{
    const std::string_view text = word.text;
    // "0x" alone is not taken as hex. It is read as decimal, fails at the x and is told as a bad
    // number.
    const bool hex = text.size() > 2 && text[0] == '0' && text[1] == 'x';
    const std::size_t first = hex ? 2 : 0;
    const int base = hex ? 16 : 10;
    unsigned long total = 0;
    bool well_formed = !text.empty();
    for (std::size_t i = first; i < text.size() && well_formed; ++i) {
        const int digit = hex_digit(text[i]);
        well_formed = digit >= 0 && digit < base;
        // Past 65535 the number is too large whatever follows: only the digits are checked.
        if (well_formed && total <= 0xFFFF)
            total = total * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // Spelling is judged before size: 70000 is outside the range, but 70000z is a bad number.
    // value is left untouched in both cases.
    if (!well_formed) {
        add_error(found, word.line, word.column,
                  "bad number " + quoted_word(text) + ": write 0x and hex digits, or decimal digits");
        return false;
    }
    if (total > 0xFFFF) {
        add_error(found, word.line, word.column,
                  "the number " + quoted_word(text) + " is outside 0 to 65535");
        return false;
    }
    value = static_cast<std::uint16_t>(total);
    return true;
}

std::string quoted_word(std::string_view text)
{
    // The size test keeps a lone single quote from passing as a quoted character.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'' && text.size() <= longest_word_told)
        return std::string(text);
    if (text.size() > longest_word_told)
        return "'" + std::string(text.substr(0, longest_word_told)) + "...'";
    return "'" + std::string(text) + "'";
}

void tell_missing(diagnostics& found, const source_word& last, const std::string& message)
{
    add_error(found, last.line, last.column + static_cast<int>(last.text.size()), message);
}

std::string listed_words(std::span<const char* const> words)
{
    std::string list;
    // Two words give "a or b", one word stands alone, and none gives an empty text.
    for (std::size_t i = 0; i < words.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return list;
}

std::string hex_word(std::uint16_t word)
{
    // By hand: a table's decompile writes thousands, and printf's parsing of
    // its format was half of what a whole run cost.
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x0000";
    // Fills the digits from the right and stops when the rest is 0: 0x3B sets text[5] to B and
    // text[4] to 3, which leaves 0x003B.
    for (std::size_t at = 5; word != 0; --at, word = static_cast<std::uint16_t>(word >> 4))
        text[at] = digits[word & 0xF];
    return text;
}
