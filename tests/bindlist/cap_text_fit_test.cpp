// A text on a cap: wrapped after underscores and at blanks, set smaller where it must, whole or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cap_text_fit.h"

namespace {

// Each case passes a text and a cap's size in pixels to the fitter, and the ranges it returns are
// cut out as strings, so font and lines can be compared with what is expected. A font of 0 with no
// lines means that the text was given up whole.
struct fitted {
    int font;
    std::vector<std::string> lines;
};

fitted fit(const std::string& html, int wide, int high)
{
    // The 12 is the font size handed to every fit; the cases expect that size, a smaller one or 0.
    const cap_text_fit result = fit_cap_text(html.data(), html.size(), wide, high, 12);
    fitted shown{result.font, {}};
    // Start and size are byte offsets into html, so a line holding character references comes back
    // with them unresolved.
    for (int line = 0; line < result.line_count; ++line)
        shown.lines.push_back(html.substr(result.lines[line].start, result.lines[line].size));
    return shown;
}

// A letter's cap is 58 pixels wide, with 36 below its label.
TEST(CapTextFit, WrapsWholeOrGivesUp)
{
    struct fit_case {
        const char* what;
        std::string html;
        int wide, high;
        int font;
        std::vector<std::string> lines;
    };
    // In 58 pixels a line at size 12 takes seven characters, as the break after "abcdefg" shows.
    // "includes" has eight, so that text drops to size 10.
    const std::vector<fit_case> cases = {
        {"a short name on one line", "help", 58, 36, 12, {"help"}},
        {"after its underscores", "top_of_file", 58, 36, 12, {"top_of_", "file"}},
        {"set smaller to fit two lines", "tidy_includes", 58, 36, 10, {"tidy_", "includes"}},
        {"at blanks, which the lines leave out", "sort all lines", 58, 36, 10, {"sort all", "lines"}},
        {"a word longer than a line is broken within", "abcdefghijkl", 58, 36, 12, {"abcdefg", "hijkl"}},
        {"a character reference is one character", "&lt;&lt;&lt;&lt;&lt;&lt;&lt;", 58, 36, 12,
         {"&lt;&lt;&lt;&lt;&lt;&lt;&lt;"}},
        {"a UTF-8 character is one", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 58, 36, 12,
         {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}},
        {"a wide cap takes it on one line", "a_skrib_function_name", 358, 36, 12, {"a_skrib_function_name"}},
        {"too long for the smallest size", "a_skrib_function_with_a_name_longer_than_any_key", 58, 36, 0, {}},
        {"no room at all", "x", 58, 5, 0, {}},
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.what);
        const fitted shown = fit(c.html, c.wide, c.high);
        EXPECT_EQ(shown.font, c.font);
        EXPECT_EQ(shown.lines, c.lines);
    }
}

}  // namespace
