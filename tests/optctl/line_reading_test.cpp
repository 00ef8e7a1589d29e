// Reading an edited line from a source of key presses: where the line ends, a source that goes away, and the echo shown once per press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_reading.h"

namespace {

constexpr line_editing_keys usual_keys{0x7F, 0x15, 0x04, true};

// The presses the source gives, then it is gone; and what was shown.
std::vector<pressed_keys> script;
std::size_t next_in_script = 0;
std::vector<std::string> shown;

bool next_scripted_press(pressed_keys& press)
{
    if (next_in_script == script.size())
        return false;
    press = script[next_in_script++];
    return true;
}

// An empty echo shows nothing, on a terminal as on a console.
void record_echo(const std::string& echo)
{
    if (!echo.empty())
        shown.push_back(echo);
}

pressed_keys press_of(const std::string& bytes)
{
    pressed_keys press;
    for (const char byte : bytes)
        press.keys[press.count++] = static_cast<unsigned char>(byte);
    return press;
}

TEST(LineReading, PressesGiveTheLineAndOneEchoEach)
{
    struct reading_case {
        const char* name;
        std::vector<std::string> presses;
        bool read;
        std::string line;
        std::vector<std::string> shown;
        std::size_t presses_taken;
    };
    const std::vector<reading_case> cases = {
        {"Enter ends the line and what follows waits", {"1", "2", "\r", "3"}, true, "12", {"1", "2", "\n"}, 3},
        {"a character of two bytes is one press and one echo", {"\xC3\xA9", "\r"}, true, "\xC3\xA9",
         {"\xC3\xA9", "\n"}, 2},
        {"a press that types nothing is passed over", {"\x1b", "5", "\r"}, true, "5", {"5", "\n"}, 3},
        {"end of file on an empty line is no line", {"\x04"}, false, "", {}, 1},
        {"a source gone mid-line leaves the line typed", {"7"}, true, "7", {"7"}, 1},
        {"a source gone at once is no line", {}, false, "", {}, 0},
    };
    for (const reading_case& c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        for (const std::string& bytes : c.presses)
            script.push_back(press_of(bytes));
        next_in_script = 0;
        shown.clear();
        std::string line;
        EXPECT_EQ(read_edited_line(line, usual_keys, {next_scripted_press, record_echo}), c.read);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(next_in_script, c.presses_taken);
    }
}

}  // namespace
