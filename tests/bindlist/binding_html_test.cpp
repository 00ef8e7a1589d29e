// The page's rows built from binding descriptions: steps that come in pieces, and a keystroke run that one piece ends in.
#include <gtest/gtest.h>

#include <string>

#include "binding_html.h"

namespace {

binding_step keystrokes(const char* bytes, bool from_last, bool into_next)
{
    return {step_kind::keystrokes, nullptr, {bytes, std::char_traits<char>::length(bytes)}, from_last, into_next};
}

binding_description macro_piece(const binding_step* steps, std::size_t count, bool more)
{
    binding_description binding{};
    binding.keys = "f1";
    binding.codes[0] = 0x3B00;
    binding.kind_code = bind_recorded;
    binding.kind = binding_kind::recorded;
    binding.steps = steps;
    binding.step_count = count;
    binding.more_steps = more;
    return binding;
}

std::string rows_of(const binding_page& page)
{
    return std::string(page.rows.bytes, page.rows.size);
}

std::string title_of(const binding_page& page)
{
    return std::string(page.texts.bytes + page.map[0].title_start, page.map[0].title_size);
}

// A run split between pieces is one step, and a character whose bytes the
// split parts still reads as that character, not as two stray bytes.
TEST(BindingHtml, AKeystrokeRunGoesOnAcrossPieces)
{
    static binding_page page;
    page = {};
    const binding_step first[] = {{step_kind::key, "return", {}, false, false}, keystrokes("caf\xc3", false, true)};
    const binding_step second[] = {keystrokes("\xa9<", true, true)};
    const binding_step third[] = {keystrokes("!", true, false), {step_kind::key, "f2", {}, false, false}};
    add_page_binding(page, macro_piece(first, 2, true));
    add_page_steps(page, macro_piece(second, 1, true));
    add_page_steps(page, macro_piece(third, 2, false));
    end_page_binding(page);
    EXPECT_EQ(rows_of(page), "<tr class=\"recorded\" id=\"b1\"><td class=\"number\">1</td><td class=\"keys\">"
                             "<code>f1</code></td><td>F1</td><td>Recorded macro</td><td>"
                             "<ol class=\"steps\">\n<li>Key <code>return</code></li>\n"
                             "<li>Keystrokes <code>caf\xc3\xa9&lt;!</code></li>\n<li>Key <code>f2</code></li>\n"
                             "</ol></td></tr>\n");
    EXPECT_EQ(title_of(page), "f1 \xE2\x80\x94 Recorded macro, 3 steps");
    free_binding_page(page);
}

// The end of the list ends a run that the last piece left open.
TEST(BindingHtml, TheEndOfTheStepsEndsAnOpenRun)
{
    static binding_page page;
    page = {};
    const binding_step only[] = {keystrokes("\x1b", false, true)};
    add_page_binding(page, macro_piece(only, 1, false));
    end_page_binding(page);
    EXPECT_EQ(rows_of(page), "<tr class=\"recorded\" id=\"b1\"><td class=\"number\">1</td><td class=\"keys\">"
                             "<code>f1</code></td><td>F1</td><td>Recorded macro</td><td>"
                             "<ol class=\"steps\">\n<li>Keystrokes <code>^[</code></li>\n</ol></td></tr>\n");
    free_binding_page(page);
}

}  // namespace
