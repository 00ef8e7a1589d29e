// Both programs started with standard input, output or error closed, with and without a /dev/null to hold them: the user's file never takes their place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "executable_bytes.h"
#include "key_set_writer.h"
#include "run_at_terminal.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t marker_at = 70000;
const option_words saved_words = {2048, 5120, 800, 1000, 400, 0xBEEF, 0x1234};

// Which of the three a run starts without, as bits 0, 1 and 2.
struct closed_set {
    int bits;
    bool input() const { return (bits & 1) != 0; }
    bool output() const { return (bits & 2) != 0; }
    bool error() const { return (bits & 4) != 0; }
    std::string redirections() const
    {
        return std::string(input() ? " <&-" : "") + (output() ? " >&-" : "") + (error() ? " 2>&-" : "");
    }
    std::string name() const
    {
        return std::string(input() ? "0" : "") + (output() ? "1" : "") + (error() ? "2" : "");
    }
};

std::vector<closed_set> every_closed_set()
{
    std::vector<closed_set> sets;
    for (int bits = 1; bits < 8; ++bits)
        sets.push_back({bits});
    return sets;
}

// Where the runs take place: as they are, or in a mount namespace of their
// own whose /dev is an empty tmpfs, so that there is no /dev/null to open.
enum class device_folder { as_it_is, empty };

std::string environment_name(const testing::TestParamInfo<device_folder>& info)
{
    return info.param == device_folder::as_it_is ? "WithDevNull" : "WithoutDevNull";
}

// The superuser gets a mount namespace of his own; anyone else gets one
// inside a user namespace, where he is its root, if the system grants those.
std::vector<std::string> namespace_options()
{
    if (geteuid() == 0)
        return {"--mount"};
    return {"--user", "--map-root-user", "--mount"};
}

// The probe says whether /dev can be emptied here.
bool can_empty_dev()
{
    static const bool can = [] {
        if (access(UNSHARE_PATH, X_OK) != 0)
            return false;
        program_run probe;
        probe.args = namespace_options();
        probe.args.insert(probe.args.end(), {"/bin/sh", "-c", "mount -t tmpfs tmpfs /dev && test ! -e /dev/null"});
        return run_program(UNSHARE_PATH, probe).exit_status == 0;
    }();
    return can;
}

class ClosedStandardDescriptors : public testing::TestWithParam<device_folder> {
protected:
    void SetUp() override
    {
        if (GetParam() == device_folder::empty && !can_empty_dev())
            GTEST_SKIP() << "no mount namespace with an empty /dev here (needs unshare, and namespaces granted)";
    }

    // Runs program with args in dir, standard descriptors closed as closed says.
    program_result run(const char* program, const std::vector<std::string>& args, closed_set closed,
                       const std::string& input = "")
    {
        const std::string start = "exec \"$0\" \"$@\"" + closed.redirections();
        program_run how;
        if (GetParam() == device_folder::empty) {
            how.args = namespace_options();
            how.args.insert(how.args.end(), {"/bin/sh", "-c", "mount -t tmpfs tmpfs /dev || exit 125; " + start, program});
        } else {
            how.args = {"-c", start, program};
        }
        how.args.insert(how.args.end(), args.begin(), args.end());
        how.input = input;
        how.working_directory = dir.path().string();
        run_options options;
        options.timeout_ms = 20000;
        return run_program(GetParam() == device_folder::empty ? UNSHARE_PATH : "/bin/sh", how, options);
    }

    temp_dir dir;
};

struct file_state {
    std::string bytes;
    timespec modified;
    timespec changed;
};

file_state state_of(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return {read_file(path), status.st_mtim, status.st_ctim};
}

bool same_state(const file_state& a, const file_state& b)
{
    return a.bytes == b.bytes && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

// The listing goes where standard output went, or fails for want of it; the
// file listed is only read, whatever number it was given.
TEST_P(ClosedStandardDescriptors, BindlistNeverWritesItsInput)
{
    key_set_image table;
    table.bindings = {{0x3B00, 0, 0, 0, 10004}, {0x1E61, 0, 0, 1, 0}};
    table.bindings[1].value = add_macro_steps(table, {10004, 'a', 'b', 0});
    dir.write("two.set", key_set_bytes(table));
    dir.write("one.key", single_key_text({0x3B00, 0, 0, 1, 0, 10004, 'a', 0}));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"two.set"}, {"-s", "one.key"}}) {
        const std::string path = dir.file(args.back());
        const program_result listed = run(BINDLIST_PATH, args, {0});
        ASSERT_EQ(listed.exit_status, 0);
        for (const closed_set closed : every_closed_set()) {
            SCOPED_TRACE(args.back() + " without " + closed.name());
            const file_state before = state_of(path);
            const program_result result = run(BINDLIST_PATH, args, closed);
            EXPECT_TRUE(same_state(state_of(path), before)) << "the input was written to";
            EXPECT_EQ(result.out, closed.output() ? "" : listed.out);
            EXPECT_EQ(result.exit_status, closed.output() ? 1 : 0);
            EXPECT_EQ(result.err,
                      closed.output() && !closed.error() ? "bindlist: standard output: Bad file descriptor\n" : "");
        }
    }
}

// How optctl ends without each: with no keys to read it ends as at Escape;
// with no menu to show it chooses nothing and says why, where it can.
int optctl_status(closed_set closed, int after_the_keys)
{
    return closed.output() ? 0 : closed.input() ? 255 : after_the_keys;
}

std::string optctl_error(closed_set closed, const std::string& after_the_keys)
{
    if (closed.error())
        return "";
    if (closed.output())
        return "optctl: standard output: Bad file descriptor\n";
    return closed.input() ? "" : after_the_keys;
}

// A save goes through only with keys to read and a menu to show; either way
// nothing but the block changes.
TEST_P(ClosedStandardDescriptors, OptctlChangesNothingButTheBlock)
{
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string saved = executable_bytes(80000, marker_at, saved_words);
    const std::string target = dir.file("tq.exe");
    for (const closed_set closed : every_closed_set()) {
        SCOPED_TRACE("without " + closed.name());
        dir.write("tq.exe", bytes);
        const program_result result = run(OPTCTL_PATH, {"tq.exe"}, closed, "c800\n\r");
        const int status = optctl_status(closed, 1);
        EXPECT_EQ(result.exit_status, status);
        EXPECT_EQ(result.err, optctl_error(closed, ""));
        EXPECT_TRUE(read_file(target) == (status == 1 ? saved : bytes)) << "bytes outside the block changed";
    }
}

// The file's bytes read through descriptor: opening and closing the file
// anew would let go of the lock that the test holds through it.
std::string bytes_through(int descriptor)
{
    struct stat status {};
    EXPECT_EQ(fstat(descriptor, &status), 0);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    EXPECT_EQ(pread(descriptor, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// A record lock held by the test, as another optctl in its save holds it:
// the save is refused with a line on standard error, the line that once
// landed at the start of the executable when that was closed.
TEST_P(ClosedStandardDescriptors, OptctlRefusalsStayOutOfTheExecutable)
{
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const int held = open(target.c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_GE(held, 0);
    ASSERT_EQ(fcntl(held, F_SETLK, &whole), 0);
    for (const closed_set closed : every_closed_set()) {
        SCOPED_TRACE("without " + closed.name());
        const program_result result = run(OPTCTL_PATH, {"tq.exe"}, closed, "c800\n\r");
        EXPECT_EQ(result.exit_status, optctl_status(closed, 0));
        EXPECT_EQ(result.err, optctl_error(closed, "optctl: tq.exe: the file is locked by another program\n"));
        EXPECT_TRUE(bytes_through(held) == bytes) << "the executable was written to";
        if (!closed.input() && !closed.output()) {
            EXPECT_TRUE(result.out.ends_with("Unable to update [tq.exe]!!\n")) << result.out;
        }
    }
    close(held);
}

// At a terminal optctl opens the terminal itself, which would take a free
// standard number and carry the menu that the closed output refuses.
TEST(ClosedStandardDescriptorsAtATerminal, OptctlShowsNothingWithoutItsOutputs)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const terminal_result result =
        run_at_terminal("/bin/sh", {"-c", "exec \"$0\" tq.exe >&- 2>&-", OPTCTL_PATH}, dir.path().string(), 5000);
    EXPECT_EQ(result.received, "");
    ASSERT_TRUE(WIFEXITED(result.wait_status)) << "still waiting for a key with nowhere to show the menu";
    EXPECT_EQ(WEXITSTATUS(result.wait_status), 0);
    EXPECT_TRUE(read_file(target) == bytes);
}

INSTANTIATE_TEST_SUITE_P(, ClosedStandardDescriptors, testing::Values(device_folder::as_it_is, device_folder::empty),
                         environment_name);

}  // namespace
