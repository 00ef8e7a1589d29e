// bindlist --html on what Windows does its own way: a console that writes CR LF.
#include <string>

#include "bindlist_html_test.h"
#include "bindlist_run.h"

namespace {

// The page is the same file as on every other platform: its lines, those
// within a cap's title too, end in a line feed alone, which the console's
// text mode would have made CR LF.
TEST_F(Bindlist, HtmlPageKeepsItsLineFeeds)
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}, {0x3B00, 0x1E61, 0, 0, 10002}};
    dir.write("two.set", key_set_bytes(image));
    const program_result result = run_document({"--html", "two.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    expect_safe_page(result.out);
    EXPECT_EQ(result.printed.find('\r'), std::string::npos);
    EXPECT_NE(result.printed.find("Function 'help'\nf1+a"), std::string::npos);
}

}  // namespace
