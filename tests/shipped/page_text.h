// The manual pages as mandoc lays them out: what they quote, in which form, and their literal displays.
#pragma once

#include <string>
#include <vector>

// The pages of man/, as man1/bindlist.1 and so on, in byte order.
std::vector<std::string> manual_pages();
std::string source_page_path(const std::string& page);

// Text as a page shows it, with the bytes that it underlines (an argument
// such as Ar file, a variable) marked: they stand for whatever the reader puts
// there.
struct marked_text {
    std::string text;
    std::vector<bool> underlined;  // one for each byte of text
};

// The page as mandoc -Tutf8 lays it out, its lines as wide as the longest
// paragraph so that no quote is broken over two, without the overstriking of
// bold and underlined words.
std::vector<marked_text> rendered_lines(const std::string& page_path);

enum class quote_form { double_quotes, single_quotes, display_line };

struct page_quote {
    quote_form form;
    marked_text quoted;   // in a paragraph, with the runs of blanks of the layout made one blank
    std::string section;  // the heading of the section it stands in
    // A display line that follows a command of the display ("$ ..."): what
    // the command prints.
    bool printed_by_command = false;
};

// Every text the page puts in double quotes (Dq) and in single quotes (Sq, Ql),
// and every line of its literal displays but the commands, with the blanks
// around it taken off.
std::vector<page_quote> page_quotes(const std::string& page_path);

struct literal_display {
    std::string section;
    std::vector<std::string> lines;  // as the page shows them, without the indent of the display
};

// The displays of .Bd -literal ... .Ed in the page's source, in order, each
// laid out by mandoc so that its escapes are what a reader sees.
std::vector<literal_display> literal_displays(const std::string& page_path);
