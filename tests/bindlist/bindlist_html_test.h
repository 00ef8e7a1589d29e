// What every keyboard map page must hold, checked on the page as bindlist printed it: safe to open, valid UTF-8, whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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
// but tab, line feed and carriage return, no bidi control, which would
// reorder the text around it, and no noncharacter.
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
        const bool bidi = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
                          code == 0x200E || code == 0x200F || code == 0x061C;
        if (bidi || (code >= 0xFDD0 && code <= 0xFDEF) || code % 0x10000 >= 0xFFFE)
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

// The name of a tag: "svg" for <svg ...>, "/svg" for </svg>.
inline std::string tag_name(const std::string& tag)
{
    const std::size_t end = tag.find_first_of(" >/", tag[1] == '/' ? 2 : 1);
    return tag.substr(1, end - 1);
}

// Every element the page opens it closes, in the order it opened them; the
// elements that have no end are meta and what ends in "/>".
inline void expect_tags_balance(const std::string& page)
{
    std::vector<std::string> open;
    for (const std::string& tag : page_tags(page)) {
        const std::string name = tag_name(tag);
        if (name == "!DOCTYPE" || name == "meta" || tag.ends_with("/>"))
            continue;
        if (name[0] != '/') {
            open.push_back(name);
            continue;
        }
        ASSERT_FALSE(open.empty()) << tag;
        ASSERT_EQ("/" + open.back(), name) << "open: " << open.size();
        open.pop_back();
    }
    EXPECT_TRUE(open.empty()) << open.size() << " left open, the last " << (open.empty() ? "" : open.back());
}

// Each layer is a section that holds exactly one keyboard, whole: one <svg>
// and its </svg>, in that order, and nothing of another drawing.
inline void expect_one_keyboard_per_layer(const std::string& page)
{
    std::size_t layers = 0;
    for (std::size_t at = page.find("<section class=\"layer\""); at != std::string::npos;
         at = page.find("<section class=\"layer\"", at + 1)) {
        ++layers;
        const std::size_t end = page.find("</section>", at);
        ASSERT_NE(end, std::string::npos);
        const std::string layer = page.substr(at, end - at);
        std::size_t starts = 0, ends = 0;
        for (std::size_t svg = layer.find("<svg"); svg != std::string::npos; svg = layer.find("<svg", svg + 1))
            ++starts;
        for (std::size_t svg = layer.find("</svg>"); svg != std::string::npos; svg = layer.find("</svg>", svg + 1))
            ++ends;
        EXPECT_EQ(starts, 1u) << layer.substr(0, 60);
        EXPECT_EQ(ends, 1u) << layer.substr(0, 60);
        EXPECT_LT(layer.find("<svg"), layer.find("</svg>"));
    }
    EXPECT_GE(layers, 4u);
    // No drawing stands outside a layer.
    std::size_t drawings = 0;
    for (std::size_t svg = page.find("<svg"); svg != std::string::npos; svg = page.find("<svg", svg + 1))
        ++drawings;
    EXPECT_EQ(drawings, layers);
}

// The value a tag gives an attribute, or "" when it gives none.
inline std::string attribute_value(const std::string& tag, const std::string& attribute)
{
    const std::size_t at = tag.find(" " + attribute + "=\"");
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + attribute.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

// The lines of text a cap says what it does in, joined by a blank, or its
// mark "[12]" when the text did not fit; "" when it says neither.
inline std::string cap_text(const std::string& cap)
{
    std::string text;
    for (std::size_t at = cap.find("<text class=\"does\""); at != std::string::npos;
         at = cap.find("<text class=\"does\"", at + 1)) {
        const std::size_t start = cap.find('>', at) + 1;
        text += (text.empty() ? "" : " ") + cap.substr(start, cap.find("</text>", start) - start);
    }
    const std::size_t mark = cap.find("<text class=\"mark\"");
    if (mark != std::string::npos) {
        const std::size_t start = cap.find('>', mark) + 1;
        text += cap.substr(start, cap.find("</text>", start) - start);
    }
    return text;
}

// The notes under the keyboard that holds the cap: the list after its </svg>.
inline std::string notes_after(const std::string& page, const std::string& cap)
{
    const std::size_t at = page.find(cap);
    const std::size_t svg_end = page.find("</svg>", at);
    const std::size_t section_end = page.find("</section>", svg_end);
    return page.substr(svg_end, section_end - svg_end);
}

// Every cap that starts a binding says what it does, whole and never cut
// short, or shows the number of the binding's row, which the list under its
// keyboard links to that row.
inline void expect_no_cut_without_link(const std::string& page)
{
    for (const std::string look : {"<g class=\"cap bound ", "<g class=\"cap prefix\""}) {
        for (std::size_t at = page.find(look); at != std::string::npos; at = page.find(look, at + 1)) {
            const std::string cap = page.substr(at, page.find("</g>", at) + 4 - at);
            const std::string text = cap_text(cap);
            EXPECT_NE(text, "") << cap;
            EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << cap;
            if (text.rfind("[", 0) == 0) {
                const std::string number = text.substr(1, text.size() - 2);
                EXPECT_NE(notes_after(page, cap).find("<a href=\"#b" + number + "\">[" + number + "]</a>"),
                          std::string::npos)
                    << cap;
            }
        }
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
                                                         "embed", "img", "form", "base", "use", "image",
                                                         "foreignobject", "b"};
    expect_caps_apart(page);
    expect_tags_balance(page);
    expect_one_keyboard_per_layer(page);
    expect_no_cut_without_link(page);
    std::vector<std::string> ids;
    for (const std::string& tag : page_tags(page))
        if (!attribute_value(tag, "id").empty())
            ids.push_back(attribute_value(tag, "id"));
    for (const std::string& tag : page_tags(page)) {
        // A link leads to a place on the page itself, and only a link has an
        // address: <a href="#b12">, to an id the page holds.
        if (tag_name(tag) == "a") {
            const std::string target = attribute_value(tag, "href");
            EXPECT_EQ(tag, "<a href=\"" + target + "\">");
            ASSERT_FALSE(target.empty()) << tag;
            EXPECT_EQ(target[0], '#') << tag;
            EXPECT_NE(std::find(ids.begin(), ids.end(), target.substr(1)), ids.end()) << tag;
        }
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
                if (tag_name(tag) != "a") {
                    EXPECT_NE(attribute, "href") << tag;
                }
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

