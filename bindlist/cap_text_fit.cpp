// A text set on a cap of the keyboard map: wrapped onto lines and set as small as needed, whole, or found not to fit.
#include "cap_text_fit.h"

namespace {

// A text longer than this many characters never fits a cap.
constexpr std::size_t max_units = 160;

// The byte where each character starts, and the end.
struct text_units {
    std::size_t starts[max_units + 1];
    std::size_t count = 0;
};

bool split_units(const char* html, std::size_t size, text_units& units)
{
    for (std::size_t at = 0; at < size;) {
        if (units.count == max_units)
            return false;
        units.starts[units.count++] = at;
        std::size_t next = at + 1;
        if (html[at] == '&') {
            while (next < size && html[next - 1] != ';')
                ++next;
        } else {
            while (next < size && (static_cast<unsigned char>(html[next]) & 0xC0) == 0x80)
                ++next;
        }
        at = next;
    }
    units.starts[units.count] = size;
    return true;
}

bool break_after(char c)
{
    return c == '_' || c == '+' || c == '-' || c == '/' || c == ',';
}

// Wraps the units into lines of at most per_line characters; false when
// more than room lines are needed.
bool wrap(const char* html, const text_units& units, std::size_t per_line, int room, cap_text_fit& fit)
{
    fit.line_count = 0;
    std::size_t first = 0;
    while (first < units.count) {
        // A blank that a line would start with is where the last one broke.
        if (html[units.starts[first]] == ' ') {
            ++first;
            continue;
        }
        std::size_t end = first + per_line < units.count ? first + per_line : units.count;
        if (end < units.count) {
            // The last place in reach to break: before a blank or after a mark.
            std::size_t cut = end;
            while (cut > first && html[units.starts[cut]] != ' ' && !break_after(html[units.starts[cut - 1]]))
                --cut;
            if (cut > first)
                end = cut;
        }
        std::size_t last = end;
        while (last > first && html[units.starts[last - 1]] == ' ')
            --last;
        if (fit.line_count == room || fit.line_count == max_cap_lines)
            return false;
        fit.lines[fit.line_count++] = {units.starts[first], units.starts[last] - units.starts[first]};
        first = end;
    }
    return true;
}

}  // namespace

int cap_line_height(int font)
{
    return font * 12 / 10;
}

cap_text_fit fit_cap_text(const char* html, std::size_t size, int wide, int high, int largest_font)
{
    cap_text_fit fit;
    text_units units;
    if (!split_units(html, size, units))
        return fit;
    for (int font = largest_font; font >= smallest_cap_font; --font) {
        // A character of the sans-serif face is some 0.6 of its size wide;
        // a little more leaves room for the wider letters.
        const int per_line = (wide - 4) * 100 / (62 * font);
        const int room = high / cap_line_height(font);
        if (per_line < 1 || room < 1)
            continue;
        if (wrap(html, units, static_cast<std::size_t>(per_line), room, fit)) {
            fit.font = font;
            return fit;
        }
    }
    fit.line_count = 0;
    return fit;
}
