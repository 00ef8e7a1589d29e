// Writing compile's output on POSIX: the kinds of target, and a failed check, a full disk, a file size limit and signals leaving the old file as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "output_file.h"
#include "temp_dir.h"

namespace {

// Gives a view into text without copying it, so the string must outlive the call that uses the
// span.
std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What the checks saw, and how they answer.
struct check_record {
    // Lets a test tell a check that ran once from one that was skipped, as it must be when the
    // target is refused.
    int calls = 0;
    std::string read_back;
    // Returned by the check as it stands: "" accepts the new file, and other text becomes the
    // reason write_output_file gives.
    std::string answer;
    // Names in the output's folder while the check ran, and the
    // permission bits of the new file among them.
    std::string folder;
    std::set<std::string> folder_names;
    std::string new_file_prefix;
    mode_t new_file_mode = 0;
};

std::set<std::string> names_in(const std::string& folder)
{
    std::set<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

std::string recording_check(std::span<const std::uint8_t> read_back, const void* context)
{
    // The context arrives as const, yet the check has to record what it sees. Casting const away
    // is allowed because the tests declare their check_record objects as non-const.
    auto& record = *static_cast<check_record*>(const_cast<void*>(context));
    ++record.calls;
    record.read_back.assign(read_back.begin(), read_back.end());
    if (!record.folder.empty())
        record.folder_names = names_in(record.folder);
    // The new file's random ending isn't known beforehand, so it is found by its prefix. Its mode
    // has to be read now, while the check runs, because the name is gone once the write is over.
    for (const std::string& name : record.folder_names) {
        struct stat status {};
        if (name.starts_with(record.new_file_prefix) && stat((record.folder + "/" + name).c_str(), &status) == 0)
            record.new_file_mode = status.st_mode & 07777;
    }
    return record.answer;
}

std::string accepting_check(std::span<const std::uint8_t>, const void*)
{
    return "";
}

std::string signalling_check(std::span<const std::uint8_t>, const void* context)
{
    // For a signal with its default action, raise does not return and the process ends inside the
    // check. When the signal is ignored it returns, and the check accepts the file.
    raise(*static_cast<const int*>(context));
    return "";
}

// Every name under folder, with the kind of file it is, so that a file left
// behind or a link turned into a file shows.
std::set<std::string> tree_of(const std::filesystem::path& folder)
{
    std::set<std::string> tree;
    std::error_code error;
    // Stepping with increment(error), not ++, keeps a failure from throwing; the walk then ends
    // early. Links to folders are not entered, so a link counts as one entry.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        // symlink_status looks at the link itself; status would follow it and report a link
        // replaced by a regular file as unchanged.
        const auto kind = entry->symlink_status(error).type();
        tree.insert(entry->path().lexically_relative(folder).string() + " " +
                    std::to_string(static_cast<int>(kind)));
    }
    return tree;
}

// A file's bytes and the status that a rewrite would change.
struct file_state {
    std::string bytes;
    ino_t inode = 0;
    mode_t mode = 0;
    timespec modified{};
};

file_state state_of(const std::string& path)
{
    // Stays all zeros when the path does not exist, so a missing file compares equal to itself
    // before and after.
    file_state state;
    struct stat status {};
    // lstat does not follow links, so a link is described by its own inode and mode.
    if (lstat(path.c_str(), &status) != 0)
        return state;
    state.inode = status.st_ino;
    state.mode = status.st_mode;
    state.modified = status.st_mtim;
    // Opening a FIFO for reading would wait for a writer, so just regular files are read.
    if (S_ISREG(status.st_mode))
        state.bytes = read_file(path);
    return state;
}

// "" when path is as before, else what changed.
std::string change_of(const file_state& before, const std::string& path)
{
    // Gives the first difference found. A file swapped for one with the same bytes is caught by
    // its inode, and one rewritten in place with the same bytes by its time stamp.
    const file_state after = state_of(path);
    if (after.bytes != before.bytes)
        return "its bytes changed";
    if (after.inode != before.inode)
        return "it was replaced";
    if (after.mode != before.mode)
        return "its mode changed";
    if (after.modified.tv_sec != before.modified.tv_sec || after.modified.tv_nsec != before.modified.tv_nsec)
        return "its time stamp changed";
    return "";
}

// An old file whose time stamp a rewrite would surely change.
std::string write_old_file(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement. The bytes are therefore on file
    // before the time stamp is set below; a later flush would move it to the present again.
    std::ofstream(path, std::ios::binary) << bytes;
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, path.c_str(), long_ago, 0);
    return path;
}

// The target text is stored as given, and a relative one is resolved from the folder the link lies
// in, not from the working folder.
void make_link(const std::string& leads_to, const std::string& name)
{
    EXPECT_EQ(symlink(leads_to.c_str(), name.c_str()), 0) << name << ": " << std::strerror(errno);
}

const std::string old_bytes = "the table as it was\n";
// 13 characters, a zero byte and 17 more make 31. The length is given so the string does not end
// at the zero byte, and a write that stopped there would be noticed.
const std::string new_bytes = std::string("the new table\0with a zero byte\n", 31);

// Each test runs with the umask a user most often has.
class OutputFile : public testing::Test {
protected:
    // With umask 022 a plain open that asks for 0666 gives 0666 & ~022 = 0644, the mode expected
    // of new files. The umask belongs to the whole process, so the old one is kept and put back in
    // TearDown.
    void SetUp() override { umask_before = umask(022); }
    void TearDown() override { umask(umask_before); }

    temp_dir dir;
    mode_t umask_before = 0;
};

struct written_case {
    const char* name;
    // Sets up the folder before the write; the remaining fields say what to write to and what must
    // be true afterwards.
    std::function<void(const temp_dir&)> make;
    const char* path;      // as given, in the test's folder
    const char* lands_at;  // where the new bytes end up
    mode_t mode;
};

TEST_F(OutputFile, WritesEveryKindOfTargetItTakes)
{
    // The read-only case must succeed too: a write that opened the target itself would be denied
    // for an ordinary user. Files made by write_old_file without a chmod have 0644 from the
    // fixture's umask.
    const std::vector<written_case> cases = {
        {"a new file, made as a plain open would", [](const temp_dir&) {}, "new.set", "new.set", 0644},
        {"an existing file, which keeps its bits",
         [](const temp_dir& d) { chmod(write_old_file(d.file("old.set"), old_bytes).c_str(), 0640); }, "old.set",
         "old.set", 0640},
        {"a read-only file",
         [](const temp_dir& d) { chmod(write_old_file(d.file("old.set"), old_bytes).c_str(), 0400); }, "old.set",
         "old.set", 0400},
        {"a link into a folder, which stays a link",
         [](const temp_dir& d) {
             std::filesystem::create_directory(d.file("real"));
             chmod(write_old_file(d.file("real/target.set"), old_bytes).c_str(), 0600);
             make_link("real/target.set", d.file("link.set"));
         },
         "link.set", "real/target.set", 0600},
        {"a chain of links, relative and absolute",
         [](const temp_dir& d) {
             // first.set leads by a relative link to real/second.set, which leads by an absolute
             // path to real/target.set, so both ways of resolving a link are needed in one write.
             std::filesystem::create_directory(d.file("real"));
             write_old_file(d.file("real/target.set"), old_bytes);
             make_link(d.file("real/target.set"), d.file("real/second.set"));
             make_link("real/second.set", d.file("first.set"));
         },
         "first.set", "real/target.set", 0644},
        {"a link to no file yet", [](const temp_dir& d) { make_link("made.set", d.file("link.set")); },
         "link.set", "made.set", 0644},
    };
    for (const written_case& each : cases) {
        SCOPED_TRACE(each.name);
        // A fresh folder for each case, since the cases reuse names such as old.set and link.set.
        temp_dir folder;
        each.make(folder);
        const std::string path = folder.file(each.path);
        const std::string lands_at = folder.file(each.lands_at);
        const bool is_link = std::filesystem::is_symlink(path);
        const std::string link_text = is_link ? std::filesystem::read_symlink(path).string() : "";
        // Takes the tree before the write and adds the landing file. For an existing target the
        // set does not grow; for a new one it gains exactly that entry. A leftover temporary file
        // or a replaced link makes the later comparison fail.
        std::set<std::string> expected_tree = tree_of(folder.path());
        expected_tree.insert(std::string(each.lands_at) + " " +
                             std::to_string(static_cast<int>(std::filesystem::file_type::regular)));

        // Built from the file a link leads to, not from the link: for link.set leading to
        // real/target.set the new file is looked for in real, under a name starting with
        // ".target.set.bindset-".
        const std::string name = std::filesystem::path(lands_at).filename().string();
        check_record record;
        record.folder = std::filesystem::path(lands_at).parent_path().string();
        record.new_file_prefix = "." + name + ".bindset-";
        EXPECT_EQ(write_output_file(path.c_str(), bytes_of(new_bytes), recording_check, &record), "");

        EXPECT_EQ(read_file(lands_at), new_bytes);
        EXPECT_EQ(state_of(lands_at).mode & 07777, each.mode);
        EXPECT_EQ(std::filesystem::is_symlink(path), is_link);
        if (is_link) {
            EXPECT_EQ(std::filesystem::read_symlink(path).string(), link_text);
        }
        EXPECT_EQ(tree_of(folder.path()), expected_tree);
        // Read back from the new file, which sat beside the target meanwhile,
        // already with the bits it keeps.
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.read_back, new_bytes);
        int new_files = 0;
        for (const std::string& seen : record.folder_names)
            new_files += seen.starts_with(record.new_file_prefix) ? 1 : 0;
        EXPECT_EQ(new_files, 1);
        // Read during the check, so this shows the bits were set before the file took its final
        // place, with no moment at which the target has other permissions.
        EXPECT_EQ(record.new_file_mode, each.mode);
    }
}

// The superuser writing over another user's file leaves it that user's,
// who could otherwise no longer write it, or even read it.
TEST_F(OutputFile, AnExistingFileKeepsItsOwnerWhereTheUserMayGiveItAway)
{
    // Giving a file to another user needs privilege, so the case cannot be set up by an ordinary
    // user.
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file away";
    const std::string path = write_old_file(dir.file("theirs.set"), old_bytes);
    // User and group get different numbers so that mixing them up shows. No account needs to exist
    // for either, as the kernel stores plain numbers.
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0) << std::strerror(errno);
    chmod(path.c_str(), 0600);

    EXPECT_EQ(write_output_file(path.c_str(), bytes_of(new_bytes), accepting_check, nullptr), "");

    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(read_file(path), new_bytes);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

struct refused_case {
    const char* name;
    // Returns the path itself because some lie outside the test's folder, such as /dev/null, or
    // carry a trailing slash.
    std::function<std::string(const temp_dir&)> make;  // gives the path to write to
    std::string reason;
};

TEST_F(OutputFile, RefusesWhatIsNoFileBeforeWritingAnything)
{
    const std::vector<refused_case> cases = {
        {"a folder",
         [](const temp_dir& d) {
             // The file inside would be missing from the tree if the folder were emptied or
             // replaced.
             std::filesystem::create_directory(d.file("folder.set"));
             write_old_file(d.file("folder.set/inside"), old_bytes);
             return d.file("folder.set");
         },
         "is a folder, not a file"},
        {"a name ending in a slash", [](const temp_dir& d) { return d.file("missing") + "/"; },
         "is a folder, not a file"},
        {"a link to a folder",
         [](const temp_dir& d) {
             std::filesystem::create_directory(d.file("folder"));
             make_link("folder", d.file("link.set"));
             return d.file("link.set");
         },
         "is a folder, not a file"},
        {"a FIFO",
         [](const temp_dir& d) {
             // Opening a FIFO for writing normally blocks until a reader comes, so the kind must
             // be found out without such an open or the test would hang.
             mkfifo(d.file("pipe.set").c_str(), 0644);
             return d.file("pipe.set");
         },
         "is a FIFO, not a file"},
        {"a device", [](const temp_dir&) { return std::string("/dev/null"); }, "is a device, not a file"},
        {"a link to a device",
         [](const temp_dir& d) {
             make_link("/dev/null", d.file("null.set"));
             return d.file("null.set");
         },
         "is a device, not a file"},
        {"a socket",
         [](const temp_dir& d) {
             // bind creates the socket's name in the folder, and closing the descriptor leaves
             // that name behind for the write to meet. The address is zeroed first and one byte is
             // held back from strncpy, so the path stays zero-terminated.
             const std::string path = d.file("socket.set");
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
             bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             close(socket_descriptor);
             return path;
         },
         "is a socket, not a file"},
        {"a loop of links",
         [](const temp_dir& d) {
             // Each link leads to the other, so following them never reaches a file and the
             // system's own ELOOP text is the expected reason.
             make_link("b.set", d.file("a.set"));
             make_link("a.set", d.file("b.set"));
             return d.file("a.set");
         },
         std::strerror(ELOOP)},
        {"a folder that does not exist", [](const temp_dir& d) { return d.file("nowhere/out.set"); },
         std::strerror(ENOENT)},
    };
    for (const refused_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_dir folder;
        const std::string path = each.make(folder);
        const file_state before = state_of(path);
        const std::set<std::string> tree_before = tree_of(folder.path());
        const std::set<std::string> devices_before = names_in("/dev");

        check_record record;
        EXPECT_EQ(write_output_file(path.c_str(), bytes_of(new_bytes), recording_check, &record), each.reason);

        // A refusal comes before the check: with nothing written there is nothing to read back.
        EXPECT_EQ(record.calls, 0);
        // The inode shows whether the target was replaced by a new file. For a path that does not
        // exist, both states are zero.
        EXPECT_EQ(state_of(path).inode, before.inode);
        EXPECT_EQ(state_of(path).mode, before.mode);
        EXPECT_EQ(tree_of(folder.path()), tree_before);
        // A new file is made beside its target, so for /dev/null a leftover would be in /dev,
        // outside the folder that tree_of compares.
        for (const std::string& name : names_in("/dev"))
            EXPECT_FALSE(name.starts_with(".null.bindset-")) << name;
    }
}

// The C library may add flags of its own when a handler is set again, so
// the handler alone is compared.
bool same_handler(const struct sigaction& a, const struct sigaction& b)
{
    return a.sa_handler == b.sa_handler;
}

TEST_F(OutputFile, AFailedCheckLeavesTheOldFileAndGivesItsReason)
{
    const std::string path = write_old_file(dir.file("old.set"), old_bytes);
    chmod(path.c_str(), 0640);
    const file_state before = state_of(path);
    const std::set<std::string> names_before = names_in(dir.path().string());
    // The handlers of these signals are noted before the write and compared after it, so a failed
    // check must also put back what the write changed. The arrays and loops below rely on there
    // being four.
    const int watched[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
    struct sigaction handlers_before[4] {};
    // A null new action makes sigaction report the current handler without changing it.
    for (int i = 0; i < 4; ++i)
        sigaction(watched[i], nullptr, &handlers_before[i]);

    check_record record;
    record.answer = "binding 3 reads back as f8, not f7";
    EXPECT_EQ(write_output_file(path.c_str(), bytes_of(new_bytes), recording_check, &record),
              "binding 3 reads back as f8, not f7");

    EXPECT_EQ(record.calls, 1);
    // Covers the inode and time stamp as well, so writing the new bytes and then restoring the old
    // ones would not pass.
    EXPECT_EQ(change_of(before, path), "");
    EXPECT_EQ(names_in(dir.path().string()), names_before);
    for (int i = 0; i < 4; ++i) {
        struct sigaction after {};
        sigaction(watched[i], nullptr, &after);
        EXPECT_TRUE(same_handler(after, handlers_before[i])) << "signal " << watched[i];
    }
}

// How a child that ran part of a test ended, and what it reported: "" when
// all it checked held.
struct child_end {
    // These defaults are also what a failed pipe or fork returns: neither exited nor ended by a
    // signal, which fails the tests that use it.
    bool exited = false;
    int exit_status = -1;
    int signal = 0;
    std::string report;
};

// Runs work in a child of its own, where a limit, a mount or a signal cannot
// reach the test program; a child that hangs is ended by its alarm.
child_end run_in_child(const std::function<std::string()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        close(channel[0]);
        // SIGALRM ends a child still running after 20 seconds, and the parent then sees that
        // signal in child_end instead of waiting forever.
        alarm(20);
        const std::string report = work();
        std::size_t written = 0;
        // A write to a pipe may take just part of the data, so it is repeated from where the last
        // one stopped.
        while (written < report.size()) {
            const ssize_t count = write(channel[1], report.data() + written, report.size() - written);
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        // Leaves without running exit handlers or flushing stdio buffers, both copied from the
        // test program by fork; plain exit could print the parent's pending output twice.
        _exit(0);
    }
    // read reports the end of the data when no write end is open any more, so the parent must
    // close its own copy or the loop below would never finish.
    close(channel[1]);
    child_end end;
    char piece[512];
    // The report is read before waitpid because a child with more text than the pipe holds would
    // block in write while the parent waited for it to end. A read interrupted by a signal is
    // tried again.
    for (ssize_t count; (count = read(channel[0], piece, sizeof piece)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        end.report.append(piece, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status means something just for a normal exit, and the signal just for a death by
    // signal; otherwise they are set to -1 and 0.
    end.exited = WIFEXITED(status);
    end.exit_status = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// "" when the old file and its folder are as before, else what changed.
std::string what_changed(const file_state& before, const std::string& path, const std::set<std::string>& names)
{
    const std::string change = change_of(before, path);
    if (!change.empty())
        return "the old file: " + change;
    // Compares whole sets of names, so both an added and a missing file count as a change.
    if (names_in(std::filesystem::path(path).parent_path().string()) != names)
        return "a file was left in the folder";
    return "";
}

// A child cannot skip the parent's test, so it puts this before its report and the parent turns
// such a report into GTEST_SKIP.
constexpr const char* skip_mark = "skip: ";

// A mount namespace of the child's own, where the superuser may mount; anyone
// else gets one inside a user namespace, if the system grants those.
std::string enter_private_mounts()
{
    // Both ids are read before unshare: inside a new user namespace they show as the overflow id
    // until the maps are written.
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (user != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string(skip_mark) + "no user namespace: " + std::strerror(errno);
        // The kernel lets an unprivileged process write gid_map just after setgroups is denied, so
        // this line must come first.
        std::ofstream("/proc/self/setgroups") << "deny";
        // Reads as inner id, outer id, count: for user 1000 the line is "0 1000 1", which makes
        // that user the superuser inside the namespace, where mounting needs it.
        std::ofstream("/proc/self/uid_map") << "0 " << user << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << group << " 1";
    } else if (unshare(CLONE_NEWNS) != 0) {
        return std::string(skip_mark) + "no mount namespace: " + std::strerror(errno);
    }
    // Mounts are often shared between namespaces. Making the whole tree private keeps the child's
    // tmpfs from appearing outside.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string(skip_mark) + "mounts cannot be made private: " + std::strerror(errno);
    return "";
}

TEST_F(OutputFile, AFullDiskLeavesTheOldFile)
{
    const std::string small = dir.file("small");
    // Made by the parent in its own folder; the child's tmpfs covers it just inside the child's
    // namespace and goes away with it, leaving an empty folder to clean up.
    std::filesystem::create_directory(small);
    const child_end end = run_in_child([&] {
        std::string trouble = enter_private_mounts();
        if (!trouble.empty())
            return trouble;
        if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string(skip_mark) + "no tmpfs: " + std::strerror(errno);
        const std::string path = write_old_file(small + "/old.set", old_bytes);
        const file_state before = state_of(path);
        const std::set<std::string> names = names_in(small);
        // 256 KiB against a disk of 64 KiB, so the space runs out during the write, after the
        // small old file has found room.
        const std::string too_much(256 * 1024, 'x');
        const std::string reason = write_output_file(path.c_str(), bytes_of(too_much), accepting_check, nullptr);
        if (reason != std::strerror(ENOSPC))
            return "gave \"" + reason + "\"";
        return what_changed(before, path, names);
    });
    // Looked at before the expectations, since a report with the skip mark is not a failure.
    if (end.report.starts_with(skip_mark))
        GTEST_SKIP() << end.report;
    EXPECT_TRUE(end.exited && end.exit_status == 0) << "signal " << end.signal;
    EXPECT_EQ(end.report, "");
}

TEST_F(OutputFile, AFileSizeLimitLeavesTheOldFile)
{
    const std::string path = write_old_file(dir.file("old.set"), old_bytes);
    // Done in a child because an ordinary user cannot raise a hard limit again, and it would bind
    // every later test.
    const child_end end = run_in_child([&] {
        const file_state before = state_of(path);
        const std::set<std::string> names = names_in(dir.path().string());
        // The old file's few bytes fit under 4096 while the 65536 new ones do not. The limit
        // applies to regular files, so the report still gets through the pipe.
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit: ") + std::strerror(errno);
        const std::string too_much(64 * 1024, 'x');
        const std::string reason = write_output_file(path.c_str(), bytes_of(too_much), accepting_check, nullptr);
        // Going over the limit raises SIGXFSZ, which by default ends the process. The EFBIG text
        // can be returned just when the write keeps that signal from doing so.
        if (reason != std::strerror(EFBIG))
            return "gave \"" + reason + "\"";
        struct sigaction file_size {};
        sigaction(SIGXFSZ, nullptr, &file_size);
        // Keeping SIGXFSZ from ending the program must last no longer than the write, so the
        // default action has to be back by now.
        if (file_size.sa_handler != SIG_DFL)
            return std::string("SIGXFSZ is left ignored");
        return what_changed(before, path, names);
    });
    EXPECT_TRUE(end.exited && end.exit_status == 0) << "signal " << end.signal;
    EXPECT_EQ(end.report, "");
}

class OutputFileSignal : public OutputFile, public testing::WithParamInterface<int> {};

// The signal comes while the new file exists, from the check; the child
// ends by it as it would have without the write, and no new file is left.
TEST_P(OutputFileSignal, DuringTheWriteEndsTheProgramAndLeavesTheOldFile)
{
    const int signal_number = GetParam();
    const std::string path = write_old_file(dir.file("old.set"), old_bytes);
    // Taken in the parent, because the child is expected to die and can compare nothing
    // afterwards.
    const file_state before = state_of(path);
    const std::set<std::string> names = names_in(dir.path().string());

    const child_end end = run_in_child([&] {
        // An ignored signal is inherited by child processes, so a test program started under nohup
        // would pass SIGHUP on as ignored; the default action is set to make the case the same
        // everywhere.
        signal(signal_number, SIG_DFL);
        const std::string reason = write_output_file(path.c_str(), bytes_of(new_bytes), signalling_check, &signal_number);
        // Reached just when the signal failed to end the child; the parent then prints it as the
        // reason.
        return "the write went on and gave \"" + reason + "\"";
    });

    EXPECT_FALSE(end.exited) << end.report;
    // The child must die by the signal itself, not exit with a status after catching it, so that a
    // shell or a parent process sees the true cause.
    EXPECT_EQ(end.signal, signal_number);
    EXPECT_EQ(what_changed(before, path, names), "");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, OutputFileSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // Every value other than SIGINT and SIGTERM becomes "Hup", so a
                             // further signal in the list needs a name of its own here.
                             return std::string(info.param == SIGINT ? "Int" : info.param == SIGTERM ? "Term" : "Hup");
                         });

// Run under nohup, or as a job started with &, the user chose that the
// signal should not end the program: the write goes on to the end.
TEST_F(OutputFile, AnIgnoredSignalStaysIgnored)
{
    const std::string path = write_old_file(dir.file("old.set"), old_bytes);
    const child_end end = run_in_child([&] {
        // Set inside the child, so the test program's own handling of SIGHUP stays as it is.
        signal(SIGHUP, SIG_IGN);
        // The check receives the address of an int, and SIGHUP is a macro without one.
        const int hangup = SIGHUP;
        const std::string reason = write_output_file(path.c_str(), bytes_of(new_bytes), signalling_check, &hangup);
        if (!reason.empty())
            return "gave \"" + reason + "\"";
        if (read_file(path) != new_bytes)
            return std::string("the new bytes are not in place");
        struct sigaction hangup_action {};
        // Asks for the handler after a write that succeeded: SIG_IGN must still be there, so a
        // second hangup would not end the program either.
        sigaction(SIGHUP, nullptr, &hangup_action);
        return std::string(hangup_action.sa_handler == SIG_IGN ? "" : "SIGHUP is no longer ignored");
    });
    EXPECT_TRUE(end.exited && end.exit_status == 0) << "signal " << end.signal;
    EXPECT_EQ(end.report, "");
}

}  // namespace
