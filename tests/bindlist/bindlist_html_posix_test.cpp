// bindlist --html on what only POSIX systems have: a full device and a file name that Windows refuses.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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

// A file name could spoof the heading with a bidi control, or show as
// nothing at all: both are shown visibly.
TEST_F(Bindlist, HtmlPageShowsAFileNameThatCouldDeceiveVisibly)
{
    struct name_case {
        std::string name;
        std::string shown;
    };
    const std::vector<name_case> cases = {
        {"\xe2\x80\xaelmth.set", "&lt;U+202E&gt;lmth.set"},
        {" ", "(space)"},
        {"\xef\xbf\xbe", "&lt;U+FFFE&gt;"},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.shown);
        dir.write(c.name, key_set_bytes(one_binding_table()));
        const program_result result = run_document({"--html", c.name});
        ASSERT_EQ(result.exit_status, report_ran);
        expect_safe_page(result.out);
        EXPECT_NE(result.out.find("<title>Key bindings of " + c.shown + "</title>"), std::string::npos);
        EXPECT_NE(result.out.find("<h1>Key bindings of <code>" + c.shown + "</code></h1>"), std::string::npos);
    }
}

// What tidy, an HTML checker, says of a page: nothing, when it is clean.
std::string tidy_findings(const std::string& path)
{
    std::FILE* tidy = popen(("tidy -q -e '" + path + "' 2>&1").c_str(), "r");
    if (tidy == nullptr)
        return "tidy did not start";
    std::string said;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, tidy)) > 0;)
        said.append(buffer, got);
    const int status = pclose(tidy);
    return status == 0 ? said : said + "(status " + std::to_string(status) + ")";
}

TEST_F(Bindlist, HtmlPagesAreCleanForTidy)
{
    if (std::system("command -v tidy >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tidy is not installed";
    std::ifstream sample(std::string(PROJECT_SOURCE_PATH) + "/examples/sample.set", std::ios::binary);
    std::stringstream sample_bytes;
    sample_bytes << sample.rdbuf();
    dir.write("sample.set", sample_bytes.str());
    // Prefix keys, a long text marked with its row, blank and bidi texts, and
    // a key that types nothing and has no name.
    key_set_image hostile;
    const std::uint16_t long_skrib = add_pool_text(hostile, std::string(70, 'x'));
    const std::uint16_t reversed = add_pool_text(hostile, "\xe2\x80\xae" "abc\xef\xbf\xbf");
    const std::uint16_t blank = add_pool_text(hostile, " ");
    hostile.bindings = {{0x1011, 0x1E61, 0, 0, 10008}, {0x1F00, 0, 0, 2, long_skrib}, {0x1100, 0, 0, 2, reversed},
                        {0x1E00, 0, 0, 2, blank}, {0x0020, 0, 0, 0, ' '}, {0x0300, 0, 0, 0, 10010}};
    dir.write("hostile.set", key_set_bytes(hostile));
    for (const char* file : {"sample.set", "hostile.set"}) {
        SCOPED_TRACE(file);
        const program_result result = run_document({"--html", file});
        ASSERT_EQ(result.exit_status, report_ran);
        EXPECT_EQ(tidy_findings(dir.write("page.html", result.out)), "");
    }
}

}  // namespace
