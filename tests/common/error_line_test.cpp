// A line for standard error gathered and written whole, however long its parts are.
#include <gtest/gtest.h>

#include <string>

#include "error_line.h"

namespace {

// Lines of the program's text and a name from outside, around the room the
// line holds at once: each reaches standard error whole and in order.
TEST(ErrorLine, ALineOfAnyLengthIsWrittenWholeAndInOrder)
{
    for (const std::size_t name_size : {0u, 1u, 1000u, 1010u, 1011u, 1024u, 1025u, 3000u}) {
        SCOPED_TRACE(name_size);
        std::string name;
        for (std::size_t i = 0; i < name_size; ++i)
            name += static_cast<char>('a' + i % 26);
        testing::internal::CaptureStderr();
        error_line line;
        add_error_text(line, "tool: ");
        add_error_outside_text(line, name.c_str());
        add_error_text(line, ": cannot be opened\n");
        write_error_line(line);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: " + name + ": cannot be opened\n");
        EXPECT_EQ(line.size, 0u);
    }
}

}  // namespace
