// bindlist --html on what only POSIX systems have: a full device, permission bits, and a file name that Windows refuses.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "bindlist_html_test.h"
#include "bindlist_run.h"

namespace {

TEST_F(Bindlist, HtmlPageOnAFullDiskFailsWithTheCause)
{
    write_report_files();
    for (const char* file : {"one.set", "full.set"}) {
        SCOPED_TRACE(file);
        const program_result result = run_with_output({"--html", file}, output_target::dev_full);
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.err, "bindlist: standard output: No space left on device\n");
    }
}

TEST_F(Bindlist, HtmlPageOfAReadOnlySingleKeyFileIsRefused)
{
    const std::string path = dir.write("locked.key", single_key_text({15104, 0, 0, 0, 10004}));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const program_result result = run_document({"--html", "-s", "locked.key"});
    EXPECT_EQ(result.exit_status, file_unusable);
    EXPECT_EQ(result.printed, "");
    EXPECT_EQ(result.err, "bindlist: \"locked.key\": read-only: not a file the editor could have saved\n");
}

TEST_F(Bindlist, HtmlPageShowsAFileNameOfMarkupAsText)
{
    dir.write("<b>.set", key_set_bytes(one_binding_table()));
    const program_result result = run_document({"--html", "<b>.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    expect_safe_page(result.out);
    EXPECT_NE(result.out.find("<title>Key bindings of &lt;b&gt;.set</title>"), std::string::npos);
    EXPECT_NE(result.out.find("<h1>Key bindings of <code>&lt;b&gt;.set</code></h1>"), std::string::npos);
    EXPECT_EQ(result.out.find("<b>"), std::string::npos);
}

}  // namespace
