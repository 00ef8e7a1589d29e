// The read-only rule where the system cannot be asked about an open descriptor: both tools judge by the name, and judge as before.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "executable_bytes.h"
#include "fault_functions.h"
#include "fault_report.h"
#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t file_size = 80000;
constexpr std::size_t marker_at = 70000;
constexpr const char* setpriv_path = "/usr/bin/setpriv";

enum class tool { bindlist_report, optctl_set };

// Whether a user who is neither owner nor in the group can read and run
// what lies at path: every folder above it lets others pass. A build in a
// private folder (a fresh unpack under a mktemp -d) does not.
bool reachable_by_others(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    for (std::filesystem::path folder = whole.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const auto perms = std::filesystem::status(folder, error).permissions();
        if (error || (perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none)
            return false;
        if (folder == folder.root_path())
            break;
    }
    const auto perms = std::filesystem::status(whole, error).permissions();
    return !error && (perms & std::filesystem::perms::others_read) != std::filesystem::perms::none;
}

// The programs and the fault library, run as nobody, must be his to reach.
bool tools_reachable_by_others()
{
    return reachable_by_others(BINDLIST_PATH) && reachable_by_others(OPTCTL_PATH) &&
           reachable_by_others(FAULT_LIBRARY_PATH);
}

struct rule_run {
    program_result result;
    std::string file_after;
    fault_report report;
};

// One run of the tool on its file in dir, as command runs it (as the runner
// or, for the superuser, as nobody), the descriptor's question answered by
// error_number when it is not 0.
rule_run run_tool(tool which, const temp_dir& dir, const std::string& file, const std::vector<std::string>& command,
                  int error_number, const std::vector<std::string>& act = {})
{
    // Made beforehand and open to all, so that nobody can write the report.
    const std::string report = dir.write("report", "");
    chmod(report.c_str(), 0666);
    run_options options;
    options.environment = {std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH,
                           std::string(fault_report_variable) + "=" + report};
    if (error_number != 0)
        options.environment.insert(options.environment.end(),
                                   {std::string(fault_function_variable) + "=faccessat",
                                    std::string(fault_call_variable) + "=1",
                                    std::string(fault_errno_variable) + "=" + std::to_string(error_number)});
    options.environment.insert(options.environment.end(), act.begin(), act.end());
    options.timeout_ms = 10000;
    program_run how;
    how.args = command;
    if (which == tool::bindlist_report)
        how.args.insert(how.args.end(), {BINDLIST_PATH, "-s", file});
    else
        how.args.insert(how.args.end(), {OPTCTL_PATH, "--set", "bucket_size=8192", file});
    const std::string program = how.args.front();
    how.args.erase(how.args.begin());
    how.working_directory = dir.path().string();
    rule_run run;
    run.result = run_program(program, how, options);
    run.file_after = read_file(file);
    run.report = read_fault_report(report);
    return run;
}

struct fallback_case {
    const char* name;
    tool which;
    bool as_nobody;  // run as nobody by the superuser, on a file of the superuser's
    mode_t mode;
    bool writable;
};

// The fallback must give the answer the descriptor's question gives: a file
// the user may write is used, one he may not is left alone. Each row is run
// without the fault first, as the yardstick.
TEST(ReadOnlyFallback, TheNameGivesTheAnswerTheDescriptorWouldHaveGiven)
{
    const bool as_root = geteuid() == 0;
    if (as_root && access(setpriv_path, X_OK) != 0)
        GTEST_SKIP() << "no setpriv to run the tools as another user";
    if (as_root && !tools_reachable_by_others())
        GTEST_SKIP() << "the built tools lie where another user cannot reach them";
    // As the superuser, only another user can meet a file he may not write;
    // as anyone else, the owner's own bits decide.
    const std::vector<fallback_case> cases =
        as_root ? std::vector<fallback_case>{{"a writable key file", tool::bindlist_report, false, 0644, true},
                                             {"another's key file, writable by all", tool::bindlist_report, true, 0606,
                                              true},
                                             {"another's key file, writable by him alone", tool::bindlist_report, true,
                                              0604, false},
                                             {"a writable executable", tool::optctl_set, false, 0644, true},
                                             {"another's executable, writable by all", tool::optctl_set, true, 0606,
                                              true},
                                             {"another's executable, writable by him alone", tool::optctl_set, true,
                                              0604, false}}
                : std::vector<fallback_case>{{"a writable key file", tool::bindlist_report, false, 0644, true},
                                             {"a key file writable by others alone", tool::bindlist_report, false,
                                              0466, false},
                                             {"a writable executable", tool::optctl_set, false, 0644, true},
                                             {"an executable writable by others alone", tool::optctl_set, false, 0466,
                                              false}};
    const std::vector<std::string> as_nobody = {setpriv_path, "--reuid=65534", "--regid=65534", "--clear-groups"};
    const temp_dir dir(temp_dir_reach::every_user);
    if (as_root && !dir.reachable_by_every_user())
        GTEST_SKIP() << "no folder for temporary files that other users can reach";
    for (const fallback_case& c : cases) {
        const std::string original = c.which == tool::bindlist_report
                                         ? single_key_text({15104, 0, 0, 0, 10004})
                                         : executable_bytes(file_size, marker_at);
        const std::vector<std::string> command = c.as_nobody ? as_nobody : std::vector<std::string>{};
        const std::string file = dir.file("target");
        dir.write("target", original);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        SCOPED_TRACE(c.name);
        const rule_run asked = run_tool(c.which, dir, file, command, 0);
        // ENOENT: a system that reads the empty name as a name.
        for (const int error_number : {EINVAL, ENOSYS, ENOENT}) {
            SCOPED_TRACE(error_number);
            dir.write("target", original);
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
            const rule_run fallen_back = run_tool(c.which, dir, file, command, error_number);
            // The system itself refuses optctl's opening of a file the user may not write.
            ASSERT_EQ(fallen_back.report.fault, c.which == tool::optctl_set && !c.writable ? "not-reached" : "applied");
            EXPECT_EQ(fallen_back.result.exit_status, asked.result.exit_status);
            EXPECT_EQ(fallen_back.result.out, asked.result.out);
            EXPECT_EQ(fallen_back.result.err, asked.result.err);
            EXPECT_TRUE(fallen_back.file_after == asked.file_after) << "the file differs from the yardstick run's";
        }
        // The yardstick itself: a writable file is used, another left alone.
        if (c.which == tool::bindlist_report) {
            EXPECT_EQ(asked.result.exit_status, c.writable ? 0 : 1);
            EXPECT_EQ(asked.result.out.find("Function: 'help'") != std::string::npos, c.writable) << asked.result.out;
            EXPECT_TRUE(asked.file_after == original);
        } else {
            EXPECT_EQ(asked.result.exit_status, c.writable ? 0 : 1);
            EXPECT_EQ(asked.file_after == original, !c.writable);
        }
    }
}

// The name is asked only about the file that was opened: another file
// renamed over the name meanwhile, one the user may write, does not make the
// opened one writable.
TEST(ReadOnlyFallback, AFileRenamedOverTheNameDoesNotAnswerForTheOneOpened)
{
    const bool as_root = geteuid() == 0;
    if (as_root && access(setpriv_path, X_OK) != 0)
        GTEST_SKIP() << "no setpriv to run the tools as another user";
    if (as_root && !tools_reachable_by_others())
        GTEST_SKIP() << "the built tools lie where another user cannot reach them";
    const temp_dir dir(temp_dir_reach::every_user);
    if (as_root && !dir.reachable_by_every_user())
        GTEST_SKIP() << "no folder for temporary files that other users can reach";
    const std::vector<std::string> command =
        as_root ? std::vector<std::string>{setpriv_path, "--reuid=65534", "--regid=65534", "--clear-groups"}
                : std::vector<std::string>{};
    // A folder where the user running the tool may rename files.
    const std::filesystem::path folder = dir.path() / "open";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const std::string text = single_key_text({15104, 0, 0, 0, 10004});
    const std::string file = (folder / "target.key").string();
    const std::string writable = (folder / "writable.key").string();
    for (const int error_number : {EINVAL, ENOSYS, ENOENT}) {
        SCOPED_TRACE(error_number);
        dir.write("open/target.key", text);
        dir.write("open/writable.key", text);
        ASSERT_EQ(chmod(file.c_str(), as_root ? 0604 : 0466), 0);
        ASSERT_EQ(chmod(writable.c_str(), as_root ? 0606 : 0666), 0);
        const rule_run run = run_tool(tool::bindlist_report, dir, file, command, error_number,
                                      {std::string(act_function_variable) + "=faccessat",
                                       std::string(act_call_variable) + "=1",
                                       std::string(act_variable) + "=rename:" + writable + ":" + file});
        ASSERT_EQ(run.report.act, "applied");
        ASSERT_EQ(run.report.fault, "applied");
        EXPECT_EQ(run.result.exit_status, 1);
        EXPECT_EQ(run.result.out.find("Function: 'help'"), std::string::npos) << run.result.out;
        EXPECT_TRUE(run.file_after == text);
    }
}

}  // namespace
