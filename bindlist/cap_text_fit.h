// A text set on a cap of the keyboard map: wrapped onto lines and set as small as needed, whole, or found not to fit.
#pragma once

#include <cstddef>

inline constexpr int max_cap_lines = 6;
// Below this size a name is no longer read at the page's normal size: it
// takes a mark that leads to the table instead.
inline constexpr int smallest_cap_font = 9;

// A line of the text: its bytes, from start on.
struct cap_line {
    std::size_t start;
    std::size_t size;
};

struct cap_text_fit {
    int font = 0;  // in pixels; 0 when the text does not fit whole
    int line_count = 0;
    cap_line lines[max_cap_lines];
};

// Fits the HTML text (a character reference or a UTF-8 sequence counts as one
// character) into a box of wide by high pixels, at largest_font or the
// largest size below it that lets it fit, down to smallest_cap_font. Lines
// break after '_', '+', '-', '/' and ',' and at a blank, which the lines
// leave out; a word longer than a line is broken within. Nothing else of the
// text is left out.
cap_text_fit fit_cap_text(const char* html, std::size_t size, int wide, int high, int largest_font);

// The height of a line set at that size.
int cap_line_height(int font);
