// Reading the manual pages as mandoc lays them out, for the tests that hold them to the programs.
#include "page_text.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.h"
#include "temp_dir.h"

namespace {

// A function, not a constant: the tests name their pages while the
// program's constants are still being made.
std::string man_folder()
{
    return std::string(PROJECT_SOURCE_PATH) + "/man/";
}

// The lead byte alone gives the length: 0x41 gives 1, 0xE2, which starts a curly quote, gives 3. A
// stray continuation byte (0x80 to 0xBF) counts as 1, so a walk over broken text still moves
// forward.
std::size_t utf8_length(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// mandoc marks a bold character as c BS c and an underlined one as _ BS c.
// An underscore over an underscore is taken for bold: the pages underline
// no argument that holds one.
marked_text without_overstriking(const std::string& line)
{
    marked_text plain;
    bool underline_next = false;
    for (std::size_t i = 0; i < line.size();) {
        // Capped at what is left of the line, so a character cut short at its end cannot carry i
        // past the end.
        const std::size_t length = std::min(utf8_length(static_cast<unsigned char>(line[i])), line.size() - i);
        if (i + length < line.size() && line[i + length] == '\b') {
            const bool over_underscore = i + length + 1 < line.size() && line[i + length + 1] == '_';
            // For "_ BS f" the underscore is dropped and the flag waits for the f; for "f BS f"
            // the first f is dropped and the second is kept unmarked.
            underline_next = line.compare(i, length, "_") == 0 && !over_underscore;
            i += length + 1;
            continue;
        }
        plain.text.append(line, i, length);
        // One flag for each byte, not each character: a three-byte character adds three, which
        // keeps both members the same length for callers that cut them by byte offset.
        plain.underlined.insert(plain.underlined.end(), length, underline_next);
        underline_next = false;
        i += length;
    }
    return plain;
}

// The page path goes last in args, since the failure message names args.back(). A failing mandoc
// is recorded without ending the call, and whatever it printed is still split into lines.
std::vector<marked_text> mandoc_lines(const std::vector<std::string>& args)
{
    program_run how;
    how.args = args;
    const program_result result = run_program(MANDOC_PATH, how);
    EXPECT_EQ(result.exit_status, 0) << args.back() << ": " << result.err;
    std::vector<marked_text> lines;
    std::istringstream stream(result.out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(without_overstriking(line));
    return lines;
}

// Blanks collapse across calls too: the indent of a line becomes the one space that parts it from
// the line before. Blanks at the very start are dropped, while one may remain at the end.
void append_flowing(marked_text& to, const marked_text& from)
{
    for (std::size_t i = 0; i < from.text.size(); ++i) {
        const char c = from.text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!to.text.empty() && to.text.back() != ' ') {
                to.text += ' ';
                to.underlined.push_back(false);
            }
        } else {
            to.text += c;
            to.underlined.push_back(from.underlined[i]);
        }
    }
}

marked_text trimmed(const marked_text& text)
{
    // Only spaces are trimmed, and text of nothing else comes back empty. For two spaces, "ab" and
    // a space, first is 2 and end is 4.
    const std::size_t first = text.text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t end = text.text.find_last_not_of(' ') + 1;
    return {text.text.substr(first, end - first),
            std::vector<bool>(text.underlined.begin() + static_cast<std::ptrdiff_t>(first),
                              text.underlined.begin() + static_cast<std::ptrdiff_t>(end))};
}

// The quotes of one paragraph: the texts between “ and ”, and between ‘ and ’.
void add_quotes(const marked_text& paragraph, const std::string& section, std::vector<page_quote>& quotes)
{
    static const struct {
        const char* open;
        const char* close;
        quote_form form;
    } marks[] = {{"\u201C", "\u201D", quote_form::double_quotes}, {"\u2018", "\u2019", quote_form::single_quotes}};
    const std::string& text = paragraph.text;
    for (std::size_t at = 0;;) {
        std::size_t open = std::string::npos;
        const auto* mark = &marks[0];
        for (const auto& m : marks) {
            const std::size_t found = text.find(m.open, at);
            // A mark that is not found gives npos, the largest value, so the earliest opening mark
            // of either form wins.
            if (found < open) {
                open = found;
                mark = &m;
            }
        }
        if (open == std::string::npos)
            return;
        const std::size_t start = open + std::string(mark->open).size();
        const std::size_t close = text.find(mark->close, start);
        // With no end to the quote there is no place to resume from, so the rest of the paragraph
        // is given up after the failure is recorded.
        if (close == std::string::npos) {
            ADD_FAILURE() << "a quote without its end: " << text.substr(open, 60);
            return;
        }
        marked_text quoted{text.substr(start, close - start),
                           std::vector<bool>(paragraph.underlined.begin() + static_cast<std::ptrdiff_t>(start),
                                             paragraph.underlined.begin() + static_cast<std::ptrdiff_t>(close))};
        quotes.push_back({mark->form, trimmed(quoted), section});
        // The search resumes after the closing mark, so a quote inside another is not listed on
        // its own.
        at = close + std::string(mark->close).size();
    }
}

}  // namespace

std::vector<std::string> manual_pages()
{
    std::vector<std::string> pages;
    for (const auto& folder : std::filesystem::directory_iterator(man_folder())) {
        // Searching backwards from position 0 can match only there, so this tests whether the name
        // begins with "man".
        if (!folder.is_directory() || folder.path().filename().string().rfind("man", 0) != 0)
            continue;
        for (const auto& page : std::filesystem::directory_iterator(folder.path()))
            pages.push_back(folder.path().filename().string() + "/" + page.path().filename().string());
    }
    // Directory iteration promises no order, so the sort makes the list the same on each run.
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::string source_page_path(const std::string& page)
{
    return man_folder() + page;
}

std::vector<marked_text> rendered_lines(const std::string& page_path)
{
    return mandoc_lines({"-Tutf8", "-O", "width=1000", page_path});
}

std::vector<page_quote> page_quotes(const std::string& page_path)
{
    std::vector<page_quote> quotes;
    const std::vector<marked_text> lines = rendered_lines(page_path);
    std::string section;
    marked_text paragraph;
    auto end_paragraph = [&] {
        add_quotes(paragraph, section, quotes);
        paragraph = {};
    };
    // The first and the last line are the header and the footer; a heading
    // stands at the left margin, the sections' text indented.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (text.empty()) {
            end_paragraph();
        } else if (text[0] != ' ') {
            // The paragraph is closed before section changes, or its quotes would be filed under
            // the next heading.
            end_paragraph();
            section = text;
        } else {
            append_flowing(paragraph, lines[i]);
        }
    }
    // The last paragraph may have no blank line after it within the range of the loop.
    end_paragraph();
    for (const literal_display& display : literal_displays(page_path)) {
        bool after_command = false, continued = false;
        for (const std::string& line : display.lines) {
            // A command runs on over lines that end in a backslash: of "$ a \", "b" and "out", the
            // first two are skipped and "out" is listed as printed. Once set, after_command holds
            // to the end of the display.
            const bool command = continued || line.rfind("$ ", 0) == 0;
            continued = command && !line.empty() && line.back() == '\\';
            after_command = after_command || command;
            if (command)
                continue;
            // A display keeps its blanks: only those around the line are no part of it.
            const marked_text as_shown = trimmed({line, std::vector<bool>(line.size(), false)});
            if (!as_shown.text.empty())
                quotes.push_back({quote_form::display_line, as_shown, display.section, after_command});
        }
    }
    return quotes;
}

std::vector<literal_display> literal_displays(const std::string& page_path)
{
    std::ifstream source(page_path);
    std::vector<literal_display> displays;
    std::string section, line, body;
    bool inside = false;
    temp_dir dir;
    while (std::getline(source, line)) {
        if (!inside && line.rfind(".Sh ", 0) == 0) {
            section = line.substr(4);
        } else if (!inside && line.rfind(".Bd -literal", 0) == 0) {
            inside = true;
            // A display that never reaches its .Ed adds nothing to the result.
            body.clear();
        } else if (inside && line == ".Ed") {
            inside = false;
            // The display alone in a page of its own, for mandoc to resolve
            // its escapes; its lines follow the section heading, indented.
            const std::string alone =
                dir.write("display.1", ".Dd January 1, 2027\n.Dt DISPLAY 1\n.Os\n.Sh DISPLAY\n.Bd -literal\n" + body +
                                           ".Ed\n");
            const std::vector<marked_text> laid_out = mandoc_lines({"-Tutf8", alone});
            literal_display display{section, {}};
            const auto heading = std::find_if(laid_out.begin(), laid_out.end(),
                                              [](const marked_text& l) { return l.text == "DISPLAY"; });
            // Stops before the footer line. Without the heading the loop starts at the end and
            // takes nothing. The indent is five columns; the min keeps substr from throwing on a
            // shorter line, such as a blank one.
            for (auto l = heading == laid_out.end() ? heading : heading + 1; l < laid_out.end() - 1; ++l)
                display.lines.push_back(l->text.substr(std::min<std::size_t>(l->text.size(), 5)));
            // Takes off the blank lines that the layout puts between the text and the footer,
            // along with any that end the display itself.
            while (!display.lines.empty() && display.lines.back().empty())
                display.lines.pop_back();
            displays.push_back(display);
        } else if (inside) {
            body += line + "\n";
        }
    }
    return displays;
}
