// bindlist --html: the page's elements nest and close as written, and each keyboard layer holds exactly one whole drawing.
#include <string>
#include <vector>

#include "bindlist_run.h"

namespace {

// Elements that have no end tag in HTML.
const std::vector<std::string> void_elements = {"area", "base", "br",    "col",   "embed", "hr",     "img",
                                                "input", "link", "meta", "param", "source", "track", "wbr"};

struct element {
    std::string name;
    std::string start_tag;
    std::size_t start = 0;  // where its start tag begins
    std::size_t end = 0;    // just past its end tag
};

std::string tag_name(const std::string& page, std::size_t from)
{
    std::size_t at = from;
    while (at < page.size() && page[at] != ' ' && page[at] != '>' && page[at] != '/' && page[at] != '\n' &&
           page[at] != '\t')
        ++at;
    std::string name = page.substr(from, at - from);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

bool is_void(const std::string& name)
{
    for (const std::string& v : void_elements)
        if (v == name)
            return true;
    return false;
}

// Every element of the page, with a failure for each end tag that closes
// anything but the element open last, for each element left open, and for
// a '>' in the text between tags: text writes it as a reference, so a bare
// one is what is left of a tag whose start was lost.
std::vector<element> page_elements(const std::string& page)
{
    std::vector<element> done, open;
    std::size_t text_start = 0;
    for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        const std::size_t bare = page.substr(text_start, at - text_start).find('>');
        if (bare != std::string::npos)
            ADD_FAILURE() << "a '>' in the text at " << text_start + bare << ": "
                          << page.substr(text_start, at - text_start);
        if (page.compare(at, 4, "<!--") == 0) {
            at = page.find("-->", at);
            if (at == std::string::npos) {
                ADD_FAILURE() << "a comment that never ends";
                break;
            }
            text_start = at + 3;
            continue;
        }
        const std::size_t close = page.find('>', at);
        if (close == std::string::npos) {
            ADD_FAILURE() << "a tag that never ends at " << at;
            break;
        }
        text_start = close + 1;
        if (page[at + 1] == '!')  // the document type
            continue;
        if (page[at + 1] == '/') {
            const std::string name = tag_name(page, at + 2);
            if (open.empty() || open.back().name != name) {
                ADD_FAILURE() << "</" << name << "> at " << at << " closes "
                              << (open.empty() ? std::string("nothing") : "<" + open.back().name + ">");
                continue;
            }
            open.back().end = close + 1;
            done.push_back(open.back());
            open.pop_back();
            continue;
        }
        element started{tag_name(page, at + 1), page.substr(at, close + 1 - at), at, close + 1};
        if (page[close - 1] == '/' || is_void(started.name)) {
            done.push_back(started);
            continue;
        }
        open.push_back(started);
        // The style sheet's text is no markup.
        if (started.name == "style" || started.name == "script") {
            const std::size_t text_end = page.find("</" + started.name, close);
            if (text_end == std::string::npos)
                break;
            at = text_end - 1;
            text_start = text_end;
        }
    }
    for (const element& left : open)
        ADD_FAILURE() << "<" << left.name << "> at " << left.start << " is never closed";
    return done;
}

bool has_class(const std::string& start_tag, const std::string& wanted)
{
    const std::size_t at = start_tag.find(" class=\"");
    if (at == std::string::npos)
        return false;
    const std::size_t from = at + 8;
    const std::string classes = " " + start_tag.substr(from, start_tag.find('"', from) - from) + " ";
    return classes.find(" " + wanted + " ") != std::string::npos;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The page's tags balance, and every layer holds one drawing, opened and
// closed within it; no drawing stands outside a layer.
void expect_whole_structure(const std::string& page)
{
    const std::vector<element> elements = page_elements(page);
    std::size_t layers = 0, drawings_in_layers = 0;
    for (const element& layer : elements) {
        if (!has_class(layer.start_tag, "layer"))
            continue;
        ++layers;
        SCOPED_TRACE(layer.start_tag);
        const std::string inside = page.substr(layer.start, layer.end - layer.start);
        EXPECT_EQ(count_of(inside, "<svg"), 1u);
        EXPECT_EQ(count_of(inside, "</svg>"), 1u);
        std::size_t drawings = 0;
        for (const element& e : elements)
            if (e.name == "svg" && e.start > layer.start && e.end <= layer.end)
                ++drawings;
        EXPECT_EQ(drawings, 1u) << "drawings that open and close within the layer";
        drawings_in_layers += drawings;
    }
    EXPECT_GE(layers, 1u);
    EXPECT_EQ(count_of(page, "<svg"), drawings_in_layers);
    EXPECT_EQ(count_of(page, "</svg>"), drawings_in_layers);
}

TEST_F(Bindlist, HtmlPageElementsBalanceAndEachLayerHoldsOneWholeDrawing)
{
    key_set_image every_kind;
    const std::uint16_t macro = add_macro_steps(every_kind, {'a', 'b', 0x1C0D, 10042});
    const std::uint16_t skrib = add_pool_text(every_kind, "sort_lines");
    every_kind.bindings = {
        {0x3B00, 0, 0, 0, 10004},       // f1: help
        {0x3B00, 0x1E61, 0, 0, 10002},  // f1+a: edit_file
        {0x1E00, 0, 0, 1, macro},       // #a
        {0x1F13, 0, 0, 2, skrib},       // @s
        {0x1E41, 0, 0, 0, 'x'},         // A types x
        {0x5E00, 0, 0, 7, 0},           // @f1, a kind unknown
        {0x001B, 0, 0, 0, 10010},       // a first key off the keyboard
    };
    struct page_case {
        const char* name;
        std::string file;
        std::string bytes;
        std::vector<std::string> args;
    };
    const std::vector<page_case> cases = {
        {"a table of every kind", "all.set", key_set_bytes(every_kind), {"--html", "all.set"}},
        {"an empty table", "empty.set", key_set_bytes(key_set_image{}), {"--html", "empty.set"}},
        {"a single-key file", "one.key", single_key_text({0x3B00, 0, 0, 1, 0, 10004, 'a', 0}),
         {"--html", "-s", "one.key"}},
    };
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.file, c.bytes);
        const program_result result = run_document(c.args);
        ASSERT_EQ(result.exit_status, report_ran) << result.err;
        expect_whole_structure(result.out);
    }
}

}  // namespace
