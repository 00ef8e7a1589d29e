// The built bindlist on what Windows does its own way: CR LF line ends and files held open.
#include <string>
#include <vector>

#include "line_ends.h"
#include "bindlist_run.h"
#include "windows_files.h"

namespace {

using namespace std::string_literals;

// The console's text: every line end CR LF, a keystroke line feed too, while
// byte 0, byte 26 and a lone carriage return pass as they are.
TEST_F(Bindlist, ReportLinesEndInCarriageReturnAndLineFeed)
{
    key_set_image image;
    const std::uint16_t steps = add_macro_steps(image, {'a', 0x000A, 'b', 0x000D, 'c', 0x001A, 'd', 0x3B00});
    image.bindings = {{0x3B00, 0, 0, 1, steps}, {0x3C00, 0, 0, 0, 0x3B00}, {0x3D00, 0, 0, 0, 10004}};
    dir.write("text.set", key_set_bytes(image));
    dir.write("one.key", single_key_text({15104, 0, 0, 1, 0, 97, 10, 98, 0}, "\r\n"));

    const program_result table = run({"text.set"});
    EXPECT_EQ(table.exit_status, report_ran);
    EXPECT_EQ(table.printed, with_crlf(banner + "Table Info of [text.set]\n" + field("f1") +
                                       "Macro\n     Keystrokes: 'a\nb\rc\x1a" "d'\n            Key: 'f1'\n" + field("f2") + "Key: '\0'\n"s +
                                       field("f3") + "Function: 'help'\n"));
    const program_result single = run({"-s", "one.key"});
    EXPECT_EQ(single.exit_status, report_ran);
    EXPECT_EQ(single.printed, with_crlf(banner + "Single Key Save of [one.key]\n\n" + field("f1") +
                                        "Macro\n\tKeystrokes: 'a\nb'\n"));
    const program_result wrong = run({});
    EXPECT_EQ(wrong.printed, with_crlf(banner + usage));
}

// A file that another program holds against every other reader (a sharing
// violation) cannot be read; one shared for reading is reported as usual.
TEST_F(Bindlist, FilesHeldByAnotherProgramAreReadOnlyWhereItShares)
{
    dir.write("held.set", key_set_bytes(one_binding_table()));
    dir.write("held.key", single_key_text({15104, 0, 0, 0, 10004}));
    const std::string listing = field("f1") + "Function: 'help'\n";
    {
        const file_held_open table(dir.file("held.set"), GENERIC_READ | GENERIC_WRITE, 0);
        const file_held_open single(dir.file("held.key"), GENERIC_READ | GENERIC_WRITE, 0);
        ASSERT_TRUE(table.held() && single.held());
        const std::string held = "cannot be opened for reading: another program holds it open";
        expect_run({"held.set"}, "Table Info of [held.set]\n", file_unusable, failure_line("held.set", held));
        expect_run({"-s", "held.key"}, "Single Key Save of [held.key]\n", file_unusable,
                   failure_line("held.key", held));
    }
    const file_held_open table(dir.file("held.set"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(table.held());
    expect_run({"held.set"}, "Table Info of [held.set]\n" + listing, report_ran);
}

// The page on the Windows edition shows how the listing of the sample
// begins, as bindlist.exe prints it.
TEST(BindlistSample, DocumentationShowsTheListingAsPrinted)
{
    program_run how;
    how.args = {"examples/sample.set"};
    how.working_directory = PROJECT_SOURCE_PATH;
    const program_result result = run_program(BINDLIST_PATH, how);
    ASSERT_EQ(result.exit_status, report_ran);
    std::size_t shown = 0;
    for (int line = 0; line < 8; ++line)
        shown = result.out.find('\n', shown) + 1;
    ASSERT_NE(shown, 0u);
    const std::string page = read_file(std::string(PROJECT_SOURCE_PATH) + "/docs/windows.md");
    EXPECT_NE(page.find("```\n" + result.out.substr(0, shown) + "...\n```\n"), std::string::npos)
        << "docs/windows.md should show, in a block of its own:\n"
        << result.out.substr(0, shown) << "...\n";
}

}  // namespace
