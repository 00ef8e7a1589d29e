// Fuzzes the keyboard map page with arbitrary files, read as a key set table and as a single-key file: every page is valid UTF-8, visible, and its markup and links its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "binding_html.h"
#include "key_set_table.h"
#include "scratch_file.h"

namespace {

// The elements the page is made of; a '<' that starts anything else came
// from the file.
constexpr std::string_view page_elements[] = {
    "!DOCTYPE", "html", "head", "meta", "title", "style", "body", "h1", "h2", "p", "ul", "ol", "li", "code", "em",
    "section", "div", "svg", "g", "rect", "text", "table", "thead", "tbody", "tr", "th", "td", "a",
};

// The character references the escaping writes.
constexpr std::string_view page_references[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&#39;"};

// A page holds some ten thousand tags, each compared with the names above:
// byte by byte here, since a call of memcmp or strlen is one that the
// fuzzer's runtime intercepts and records, which made this check cost more
// than drawing the page.
bool same_bytes(const char* at, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (at[i] != text[i])
            return false;
    return true;
}

bool begins_with(const char* at, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - at) >= prefix.size() && same_bytes(at, prefix);
}

// The page's only addresses are links to its own rows: href="#b12".
bool known_address(const char* at, const char* end)
{
    return begins_with(at, end, "href=\"#b") && at + 8 < end && at[8] >= '1' && at[8] <= '9';
}

// A tag's name is taken whole and compared with each element's as a whole.
bool known_tag(const char* at, const char* end)
{
    const char* name = at + 1 < end && at[1] == '/' ? at + 2 : at + 1;
    const char* after = name;
    while (after < end && *after != ' ' && *after != '>' && *after != '/' && *after != '\n')
        ++after;
    if (after == end)
        return false;
    const auto size = static_cast<std::size_t>(after - name);
    for (const std::string_view element : page_elements)
        if (element.size() == size && same_bytes(name, element))
            return true;
    return false;
}

bool known_reference(const char* at, const char* end)
{
    for (const std::string_view reference : page_references)
        if (begins_with(at, end, reference))
            return true;
    return false;
}

// Valid UTF-8, no control character but tab and line feed, no C1 control,
// no bidi control and no noncharacter, every tag one of the page's, every
// '&' one of its references and every address a link to one of its rows.
bool page_is_clean(const document_buffer& html)
{
    const char* end = html.bytes + html.size;
    bool in_tag = false;
    for (const char* at = html.bytes; at < end;) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F)
                return false;
            if ((byte == '<' && !known_tag(at, end)) || (byte == '&' && !known_reference(at, end)))
                return false;
            // Text holds no raw '<' or '>', so these two tell tags from text.
            in_tag = byte == '<' || (in_tag && byte != '>');
            if (in_tag && byte == 'h' && begins_with(at, end, "href=") && !known_address(at, end))
                return false;
            ++at;
            continue;
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (byte < 0xC2 || byte > 0xF4 || static_cast<std::size_t>(end - at) < length)
            return false;
        std::uint32_t code = byte & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(at[i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < lowest[length] || code <= 0x9F || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        const bool bidi = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
                          code == 0x200E || code == 0x200F || code == 0x061C;
        if (bidi || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
            return false;
        at += length;
    }
    return true;
}

void check_page(file_kind mode)
{
    key_set_table = {};
    document_buffer html;
    const source_failure failure = build_html_page(scratch_path().c_str(), mode, html);
    if (failure != source_failure::none ? html.size != 0 : !html.out_of_memory && !page_is_clean(html))
        std::abort();
    free_document(html);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const scratch_status filled = fill_scratch_file(bytes);
    const int free_descriptor = lowest_free_descriptor();
    check_page(file_kind::table);
    check_page(file_kind::single_key);
    // The page only reads the file, and closes it again.
    if (!scratch_file_untouched(bytes, filled) || !descriptor_free(free_descriptor))
        std::abort();
    return 0;
}
