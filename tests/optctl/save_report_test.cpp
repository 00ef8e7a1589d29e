// report_save_outcome: for each outcome of a save, the status and the lines the menu and a script are given.
#include <gtest/gtest.h>

#include "option_save.h"

namespace {

struct printed {
    std::string out;
    std::string err;
    int status;
};

printed report(save_outcome outcome, save_caller caller)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = report_save_outcome("ed.exe", {outcome}, caller);
    printed result;
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    result.status = status;
    return result;
}

TEST(SaveReport, EachOutcomeGetsItsStatusAndLinesForTheMenuAndForAScript)
{
    const std::string refused = "Unable to update [ed.exe]!!\n";
    struct report_case {
        save_outcome outcome;
        std::string before;  // what comes in front of the refusal, on the same stream
        std::string reason;  // the line on standard error
        bool stands;
    };
    const std::vector<report_case> cases = {
        {save_outcome::saved, "", "", true},
        {save_outcome::unchanged, "", "", true},
        // No save ran, so the system gave no reason to add.
        {save_outcome::not_writable, "Unable to open ed.exe.", "optctl: ed.exe: cannot be opened for writing\n", false},
        {save_outcome::locked, "", "optctl: ed.exe: the file is locked by another program\n", false},
        {save_outcome::block_changed, "", "optctl: ed.exe: the option block changed since it was read\n", false},
        {save_outcome::interrupted, "", "optctl: ed.exe: the save was interrupted before anything was written\n", false},
        {save_outcome::replaced, "", "optctl: ed.exe: the name now leads to another file\n", false},
        {save_outcome::no_block, "",
         "optctl: ed.exe: no option block in the last 50000 bytes any more: the file changed since it was read\n",
         false},
        {save_outcome::size_limited, "", "optctl: ed.exe: the file size limit ends inside the option block\n", false},
        {save_outcome::write_failed, "",
         "optctl: ed.exe: the option block could not be written; its old values are back\n", false},
        {save_outcome::overwritten, "", "optctl: ed.exe: another program wrote into the option block during the save\n",
         false},
        {save_outcome::torn, "", "optctl: ed.exe: the option block could not be written, nor its old values put back\n",
         false},
    };
    for (const report_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        const printed menu = report(c.outcome, save_caller::menu);
        const printed script = report(c.outcome, save_caller::script);
        if (c.stands) {
            EXPECT_EQ(menu.status, 1);
            EXPECT_EQ(script.status, 0);
            EXPECT_EQ(menu.out + menu.err + script.out + script.err, "");
            continue;
        }
        EXPECT_EQ(menu.status, 0);
        EXPECT_EQ(menu.out, c.before + refused);
        EXPECT_EQ(menu.err, c.reason);
        // A script's standard output holds only its results, and its standard
        // error the one line of why, without the menu's words.
        EXPECT_EQ(script.status, 1);
        EXPECT_EQ(script.out, "");
        EXPECT_EQ(script.err, c.reason);
    }
}

}  // namespace
