// What every keyboard map page must hold, checked on the page as bindlist printed it: safe to open, valid UTF-8, whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The page's tags, each from its '<' to its '>'. Text never holds a raw '<',
// so every '<' starts a tag.
inline std::vector<std::string> page_tags(const std::string& page)
{
    std::vector<std::string> tags;
    for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        const std::size_t end = page.find('>', at);
        if (end == std::string::npos)
            break;
        tags.push_back(page.substr(at, end - at + 1));
    }
    return tags;
}

// Whether text is well-formed UTF-8 holding no control character, C0 or C1,
// but tab, line feed and carriage return.
inline bool clean_page_text(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
                return false;
            ++at;
            continue;
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (byte < 0xC2 || byte > 0xF4 || at + length > text.size())
            return false;
        std::uint32_t code = byte & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < lowest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code <= 0x9F)
            return false;
        at += length;
    }
    return true;
}

inline std::string lower_case(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Whether a tag is written as the page writes every tag: <name>, </name> or
// <name attribute="value" ...> (or .../>), names of letters, digits and
// dashes (SVG's viewBox has a capital), every value quoted, nothing else
// between.
inline bool well_formed_tag(const std::string& tag)
{
    if (tag == "<!DOCTYPE html>")
        return true;
    const auto name_char = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    };
    std::size_t at = tag[1] == '/' ? 2 : 1;
    const std::size_t name_start = at;
    while (at < tag.size() && name_char(tag[at]))
        ++at;
    if (at == name_start)
        return false;
    if (tag[1] == '/')
        return at == tag.size() - 1;
    while (tag[at] == ' ') {
        const std::size_t attribute_start = ++at;
        while (at < tag.size() && name_char(tag[at]))
            ++at;
        if (at == attribute_start || tag.compare(at, 2, "=\"") != 0)
            return false;
        const std::size_t value_end = tag.find('"', at + 2);
        if (value_end == std::string::npos)
            return false;
        at = value_end + 1;
    }
    return tag.substr(at) == ">" || tag.substr(at) == "/>";
}

// The number a tag gives an attribute, or -1.
inline long attribute_number(const std::string& tag, const std::string& attribute)
{
    const std::size_t at = tag.find(" " + attribute + "=\"");
    if (at == std::string::npos)
        return -1;
    return std::strtol(tag.c_str() + at + attribute.size() + 3, nullptr, 10);
}

// Every keyboard's keys lie within its picture and never on one another,
// and every label lies within the picture too.
inline void expect_caps_apart(const std::string& page)
{
    for (std::size_t svg = page.find("<svg "); svg != std::string::npos; svg = page.find("<svg ", svg + 1)) {
        const std::string svg_tag = page.substr(svg, page.find('>', svg) + 1 - svg);
        const long width = attribute_number(svg_tag, "width"), height = attribute_number(svg_tag, "height");
        EXPECT_NE(svg_tag.find(" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\""),
                  std::string::npos)
            << svg_tag;
        struct box {
            long x, y, width, height;
        };
        std::vector<box> keys;
        const std::string drawing = page.substr(svg, page.find("</svg>", svg) - svg);
        for (const std::string& tag : page_tags(drawing)) {
            if (tag.rfind("<rect ", 0) == 0) {
                const box key{attribute_number(tag, "x"), attribute_number(tag, "y"), attribute_number(tag, "width"),
                              attribute_number(tag, "height")};
                EXPECT_TRUE(key.x >= 0 && key.y >= 0 && key.width > 0 && key.height > 0 &&
                            key.x + key.width <= width && key.y + key.height <= height)
                    << tag;
                for (const box& other : keys)
                    EXPECT_TRUE(key.x + key.width <= other.x || other.x + other.width <= key.x ||
                                key.y + key.height <= other.y || other.y + other.height <= key.y)
                        << tag;
                keys.push_back(key);
            } else if (tag.rfind("<text ", 0) == 0) {
                const long x = attribute_number(tag, "x"), y = attribute_number(tag, "y");
                EXPECT_TRUE(x > 0 && x < width && y > 0 && y < height) << tag;
            }
        }
        EXPECT_FALSE(keys.empty()) << svg_tag;
    }
}

// The rules every page keeps, whatever the file held.
inline void expect_safe_page(const std::string& page)
{
    EXPECT_TRUE(clean_page_text(page));
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_EQ(page.size() >= 8 ? page.substr(page.size() - 8) : page, "</html>\n");
    // The policy stands in the head before any content.
    const std::string policy = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                               "style-src 'unsafe-inline'\">";
    const std::size_t policy_at = page.find(policy);
    ASSERT_NE(policy_at, std::string::npos);
    EXPECT_LT(page.find("<head>"), policy_at);
    EXPECT_LT(policy_at, page.find("<title>"));
    EXPECT_LT(policy_at, page.find("<style>"));
    EXPECT_EQ(page.find("http-equiv", policy_at + policy.size()), std::string::npos);
    EXPECT_EQ(lower_case(page).find("@import"), std::string::npos);
    EXPECT_EQ(page.find("://"), std::string::npos);
    EXPECT_EQ(lower_case(page).find("url("), std::string::npos);
    const std::vector<std::string> forbidden_elements = {"script", "link", "iframe", "frame", "frameset", "object",
                                                         "embed", "img", "form", "base", "a", "use", "image",
                                                         "foreignobject", "b"};
    expect_caps_apart(page);
    for (const std::string& tag : page_tags(page)) {
        EXPECT_TRUE(well_formed_tag(tag)) << tag;
        const std::string lower = lower_case(tag);
        std::size_t name_end = lower.find_first_of(" >/\t\n", 1);
        if (name_end == 1 && lower[1] == '/')
            name_end = lower.find_first_of(" >\t\n", 2);
        const std::string name = lower.substr(lower[1] == '/' ? 2 : 1, name_end - (lower[1] == '/' ? 2 : 1));
        for (const std::string& element : forbidden_elements)
            EXPECT_NE(name, element) << tag;
        // Attribute names: the words before each '=' outside quotes.
        bool quoted = false;
        std::size_t word_start = 1;
        for (std::size_t i = 1; i < lower.size(); ++i) {
            const char c = lower[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && c == '=') {
                const std::string attribute = lower.substr(word_start, i - word_start);
                EXPECT_NE(attribute.rfind("on", 0), 0u) << tag;
                EXPECT_NE(attribute, "href") << tag;
                EXPECT_NE(attribute, "src") << tag;
                EXPECT_NE(attribute, "style") << tag;
                EXPECT_EQ(attribute.find(':'), std::string::npos) << tag;
            } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
                word_start = i + 1;
            }
        }
        EXPECT_FALSE(quoted) << tag;
    }
}

// The cap groups that carry that data-key, each from its <g to its </g>.
inline std::vector<std::string> caps_with_key(const std::string& page, const std::string& key_html)
{
    std::vector<std::string> caps;
    const std::string attribute = " data-key=\"" + key_html + "\"";
    for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
        const std::size_t start = page.rfind("<g ", at);
        const std::size_t end = page.find("</g>", at);
        caps.push_back(page.substr(start, end + 4 - start));
    }
    return caps;
}

// The rows of the table of bindings, in their order.
inline std::vector<std::string> table_rows(const std::string& page)
{
    std::vector<std::string> rows;
    for (std::size_t at = page.find("<tr class="); at != std::string::npos; at = page.find("<tr class=", at + 1))
        rows.push_back(page.substr(at, page.find("</tr>", at) + 5 - at));
    return rows;
}
