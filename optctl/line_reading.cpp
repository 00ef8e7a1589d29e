// A value line read key by key at a terminal or console, edited and echoed by the program as the platform's own line mode would.
#include "line_reading.h"

bool read_edited_line(std::string& line, const line_editing_keys& editing, const line_source& source)
{
    std::string echo;
    for (;;) {
        pressed_keys press;
        if (!source.next_press(press))
            return !line.empty();
        echo.clear();
        // A key that ends the line ends it there: the rest of its character
        // is not typed after the line.
        line_edit step = line_edit::going_on;
        for (std::size_t i = 0; i < press.count && step == line_edit::going_on; ++i)
            step = edit_line(line, press.keys[i], editing, echo);
        source.show(echo);
        if (step != line_edit::going_on)
            return step == line_edit::line_ended;
    }
}
