// Outside text in an HTML page: markup escaped, control bytes as the terminal shows them, bidi controls and noncharacters by code, blanks marked.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "function_names.h"
#include "html_text.h"
#include "key_names.h"
#include "visible_form.h"

namespace {

std::string html_form(const std::string& bytes)
{
    document_buffer page;
    append_html_text(page, bytes.data(), bytes.size());
    std::string html(page.bytes == nullptr ? "" : std::string(page.bytes, page.size));
    free_document(page);
    return html;
}

std::string html_of(const std::string& bytes)
{
    return "[" + html_form(bytes) + "]";
}

struct html_case {
    const char* what;
    std::string bytes;
    std::string shown;
};

TEST(HtmlText, MarkupControlBytesAndLatin1)
{
    const std::vector<html_case> cases = {
        {"plain text and tab", "word_count\tx", "[word_count\tx]"},
        {"the five markup characters", "<a href=\"x\">'&'</a>", "[&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;]"},
        {"a script element", "<script>alert(1)</script>", "[&lt;script&gt;alert(1)&lt;/script&gt;]"},
        {"an attribute breakout", "\"><img src=x onerror=alert(1)>",
         "[&quot;&gt;&lt;img src=x onerror=alert(1)&gt;]"},
        {"a character reference stays text", "&amp;", "[&amp;amp;]"},
        {"the end of a CDATA section", "]]>", "[]]&gt;]"},
        {"ESC and BEL in caret notation", "\x1b]0;t\x07", "[^[]0;t^G]"},
        {"CR, LF, NUL and DEL", std::string("\r\n\0\x7f", 4), "[^M^J^@^?]"},
        {"lone C1 bytes", "\x9b\x80", "[M-^[M-^@]"},
        {"the C1 control U+009B", "\xc2\x9b", "[M-BM-^[]"},
        {"Latin-1 bytes outside UTF-8", "\xff\xfe", "[\xc3\xbf\xc3\xbe]"},
        {"U+00A0 and a lone 0xA0", "\xc2\xa0\xa0", "[\xc2\xa0\xc2\xa0]"},
        {"UTF-8 passes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", "[caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e]"},
        {"a cut-off sequence: its lead as Latin-1, its continuation in caret notation", "\xe2\x82",
         "[\xc3\xa2M-^B]"},
        {"a surrogate", "\xed\xa0\x80", "[\xc3\xad\xc2\xa0M-^@]"},
        {"an overlong form", "\xc0\xaf", "[\xc3\x80\xc2\xaf]"},
        {"a lone lead before a character", "\xe2\xe2\x82\xac", "[\xc3\xa2\xe2\x82\xac]"},
        {"a Latin-1 lead before an ASCII markup character", "\xc3<", "[\xc3\x83&lt;]"},
        {"right-to-left override and pop", "abc\xe2\x80\xae" "def\xe2\x80\xac", "[abc&lt;U+202E&gt;def&lt;U+202C&gt;]"},
        {"the first and last embedding controls", "\xe2\x80\xaa\xe2\x80\xad", "[&lt;U+202A&gt;&lt;U+202D&gt;]"},
        {"the isolates", "\xe2\x81\xa6\xe2\x81\xa9", "[&lt;U+2066&gt;&lt;U+2069&gt;]"},
        {"the marks LRM, RLM and ALM", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "[&lt;U+200E&gt;&lt;U+200F&gt;&lt;U+061C&gt;]"},
        {"neighbours of the bidi controls pass", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "[\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa]"},
        {"the noncharacters U+FDD0 and U+FDEF", "\xef\xb7\x90\xef\xb7\xaf", "[&lt;U+FDD0&gt;&lt;U+FDEF&gt;]"},
        {"U+FFFE and U+FFFF", "\xef\xbf\xbe\xef\xbf\xbf", "[&lt;U+FFFE&gt;&lt;U+FFFF&gt;]"},
        {"U+1FFFE and U+10FFFF", "\xf0\x9f\xbf\xbe\xf4\x8f\xbf\xbf", "[&lt;U+1FFFE&gt;&lt;U+10FFFF&gt;]"},
        {"neighbours of the noncharacters pass", "\xef\xb7\x8f\xef\xb7\xb0\xef\xbf\xbd",
         "[\xef\xb7\x8f\xef\xb7\xb0\xef\xbf\xbd]"},
    };
    for (const html_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(html_of(c.bytes), c.shown);
    }
}

// A name or character that is only blank would be an empty cell or cap: it
// shows as a mark for each character. Any other text shows as it is.
TEST(HtmlText, TextsOnlyBlankShowAsMarks)
{
    const std::vector<html_case> cases = {
        {"a space", " ", "[(space)]"},
        {"a tab", "\t", "[(tab)]"},
        {"two spaces", "  ", "[(space)(space)]"},
        {"U+00A0 and U+00AD", "\xc2\xa0\xc2\xad", "[(no-break space)(soft hyphen)]"},
        {"the Latin-1 bytes 0xA0 and 0xAD", "\xa0\xad", "[(no-break space)(soft hyphen)]"},
        {"a blank beside a letter is text", " a", "[ a]"},
        {"empty stays empty", "", "[]"},
        {"a blank then a control byte", " \x07", "[ ^G]"},
    };
    for (const html_case& c : cases) {
        SCOPED_TRACE(c.what);
        document_buffer page;
        append_shown_text(page, c.bytes.data(), c.bytes.size());
        EXPECT_EQ("[" + std::string(page.bytes == nullptr ? "" : std::string(page.bytes, page.size)) + "]", c.shown);
        free_document(page);
    }
}

// The page writes the names of the program's own tables of functions and
// keys as they are: none needs escaping or a mark.
TEST(HtmlText, TheProgramsOwnNamesNeedNoEscaping)
{
    std::vector<std::string> names;
    for (int row = 0; row < function_name_count; ++row)
        names.push_back(function_names[row].name);
    for (int row = 0; row < key_name_count; ++row)
        names.push_back(key_names[row].name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(html_form(name), name);
        EXPECT_FALSE(only_blank(name.data(), name.size()));
    }
}

// A text handed over with its length, not ended by a zero byte: what stands
// after it is never read, not even to finish a sequence it cuts off.
TEST(HtmlText, ReadsNothingAfterTheTextsEnd)
{
    struct cut_case {
        const char* what;
        std::string bytes;
        std::size_t size;  // of the text; the rest of bytes follows it in memory
        std::string shown;
    };
    const std::vector<cut_case> cases = {
        {"plain text goes on after the end", "ab", 1, "a"},
        {"a sequence is cut off by the end", "a\xe2\x82\xac", 3, "a\xc3\xa2M-^B"},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.what);
        document_buffer page;
        append_html_text(page, c.bytes.data(), c.size);
        const std::string html(page.bytes == nullptr ? "" : std::string(page.bytes, page.size));
        free_document(page);
        EXPECT_EQ(html, c.shown);
    }
}

// The length of the character that starts text[at] when it is well-formed
// UTF-8 of two or more bytes, found by decoding it; 0 for anything else.
std::size_t decoded_length(const std::string& text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    if (byte < 0xC2 || byte > 0xF4 || at + length > text.size())
        return 0;
    std::uint32_t code = byte & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

// The code point that starts text[at], of a sequence of length bytes.
std::uint32_t decoded_code(const std::string& text, std::size_t at, std::size_t length)
{
    std::uint32_t code = static_cast<unsigned char>(text[at]) & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

bool bidi_control_or_noncharacter(std::uint32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
           code == 0x200F || code == 0x061C || (code >= 0xFDD0 && code <= 0xFDEF) || code % 0x10000 >= 0xFFFE;
}

// Whether text is well-formed UTF-8 with no control character, C0 or C1, but
// tab, and no bidi control or noncharacter.
bool clean_utf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
                return false;
            ++at;
            continue;
        }
        const std::size_t length = decoded_length(text, at);
        if (length == 0 || (byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) ||
            bidi_control_or_noncharacter(decoded_code(text, at, length)))
            return false;
        at += length;
    }
    return true;
}

// The page's text made another way: the terminal's visible form of the
// bytes, then every byte of it that no character holds read as Latin-1, and
// the characters a browser would obey or refuse written by their code.
std::string terminal_form_in_html(const std::string& bytes)
{
    visible_encoder encoder;
    std::string shown;
    char out[visible_form_room];
    for (const char byte : bytes)
        shown.append(out, encode_visible_byte(encoder, static_cast<unsigned char>(byte), out));
    shown.append(out, finish_visible_text(encoder, out));
    std::string html;
    for (std::size_t at = 0; at < shown.size();) {
        const auto byte = static_cast<unsigned char>(shown[at]);
        const std::size_t length = byte >= 0x80 ? decoded_length(shown, at) : 0;
        if (length > 0 && bidi_control_or_noncharacter(decoded_code(shown, at, length))) {
            char code[16];
            std::snprintf(code, sizeof code, "&lt;U+%04X&gt;", static_cast<unsigned>(decoded_code(shown, at, length)));
            html += code;
            at += length;
            continue;
        }
        if (length > 0) {
            html += shown.substr(at, length);
            at += length;
            continue;
        }
        if (byte >= 0x80) {
            html += static_cast<char>(0xC0 | (byte >> 6));
            html += static_cast<char>(0x80 | (byte & 0x3F));
        } else if (byte == '<') {
            html += "&lt;";
        } else if (byte == '>') {
            html += "&gt;";
        } else if (byte == '&') {
            html += "&amp;";
        } else if (byte == '"') {
            html += "&quot;";
        } else if (byte == '\'') {
            html += "&#39;";
        } else {
            html += static_cast<char>(byte);
        }
        ++at;
    }
    return html;
}

TEST(HtmlText, EveryPairOfBytesGivesCleanUtf8WithoutMarkupAsTheTerminalShowsIt)
{
    // Two bytes reach every lead and continuation rule; the tails after them
    // end a sequence, break it off or cut it short.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            for (const char* tail : {"\x80\x80", "\xbf\x9f", "a", "<", ""}) {
                const std::string bytes = std::string{static_cast<char>(first), static_cast<char>(second)} + tail;
                const std::string page = html_form(bytes);
                ASSERT_TRUE(clean_utf8(page)) << first << " " << second;
                ASSERT_EQ(page.find_first_of("<>\"'"), std::string::npos) << first << " " << second;
                ASSERT_EQ(page, terminal_form_in_html(bytes)) << first << " " << second;
            }
        }
    }
}

// A text too long to hold whole is handed over in pieces: cut anywhere, its
// first piece leaves at most the three bytes that may begin a character,
// and the two pieces give what the text gives whole.
std::string in_two_pieces(const std::string& bytes, std::size_t cut,
                          std::size_t (*append_piece)(document_buffer&, const char*, std::size_t, bool))
{
    document_buffer page;
    const std::size_t used = append_piece(page, bytes.data(), cut, false);
    EXPECT_LE(used, cut);
    EXPECT_LE(cut - used, 3u);
    EXPECT_EQ(append_piece(page, bytes.data() + used, bytes.size() - used, true), bytes.size() - used);
    std::string html(page.bytes == nullptr ? "" : std::string(page.bytes, page.size));
    free_document(page);
    return html;
}

TEST(HtmlText, EveryTextCutAnywhereReadsAsTheTextWhole)
{
    for (int first = 0x80; first < 256; ++first) {
        for (int second = 0x80; second < 256; second += 3) {
            for (const char* tail : {"\x80\x80", "\xbf\x9f", "<"}) {
                const std::string bytes = std::string{'a', static_cast<char>(first), static_cast<char>(second)} + tail;
                for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
                    ASSERT_EQ(in_two_pieces(bytes, cut, append_html_text_piece), html_form(bytes))
                        << first << " " << second << " " << tail << " cut at " << cut;
            }
        }
    }
}

TEST(HtmlText, BlanksCutAnywhereAreToldAndMarkedAsWhole)
{
    const std::string texts[] = {
        " \t\xc2\xa0\xad\xa0\xc2\xad", "\xc2\xa0", "\xc2", " \xc2", "\xc2\xc2\xa0", "\xc2 ", "  a", "\xa0\xc2\x9b",
    };
    for (const std::string& text : texts) {
        const bool blank_whole = only_blank(text.data(), text.size());
        std::string marks_whole;
        if (blank_whole) {
            document_buffer page;
            append_shown_text(page, text.data(), text.size());
            marks_whole.assign(page.bytes, page.size);
            free_document(page);
        }
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(text) + " cut at " + std::to_string(cut));
            bool blank = true;
            const std::size_t used = check_blank_piece(blank, text.data(), cut, false);
            EXPECT_LE(cut - used, 3u);
            check_blank_piece(blank, text.data() + used, text.size() - used, true);
            EXPECT_EQ(blank, blank_whole);
            if (blank_whole) {
                EXPECT_EQ(in_two_pieces(text, cut, append_blank_marks_piece), marks_whole);
            }
        }
    }
}

}  // namespace
