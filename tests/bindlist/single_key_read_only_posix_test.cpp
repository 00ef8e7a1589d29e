// bindlist -s telling a read-only single-key file without ever opening it for writing, on POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#if __has_include(<sys/inotify.h>)
#include <sys/inotify.h>
#define HAVE_INOTIFY 1
#endif

#include "bindlist_run.h"

namespace {

const std::string help_key_text = single_key_text({15104, 0, 0, 0, 10004});
const std::string help_report = "\n" + field("f1") + "Function: 'help'\n";

// The program's full path as the shell would find it, or "" when there is none.
std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

#ifdef HAVE_INOTIFY
// Every event the watch has seen so far, read without waiting.
std::vector<std::uint32_t> events_seen(int watch)
{
    std::vector<std::uint32_t> events;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(watch, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            events.push_back(event->mask);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return events;
}
#endif

// A watcher sees the file opened and closed without writing, and nothing else.
TEST_F(Bindlist, SingleKeyReportOpensItsFileForReadingOnly)
{
#ifndef HAVE_INOTIFY
    GTEST_SKIP() << "no inotify on this system";
#else
    const std::string path = dir.write("watched.key", help_key_text);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY), 0);
    expect_run({"-s", "watched.key"}, "Single Key Save of [watched.key]\n" + help_report, report_ran);
    const std::vector<std::uint32_t> events = events_seen(watch);
    close(watch);
    int closed_unwritten = 0;
    for (const std::uint32_t mask : events) {
        EXPECT_EQ(mask & (IN_CLOSE_WRITE | IN_MODIFY), 0u) << "event mask " << mask;
        closed_unwritten += (mask & IN_CLOSE_NOWRITE) != 0;
    }
    EXPECT_GE(closed_unwritten, 1) << "the watch saw no read of the file";
#endif
}

// Write permission bits that are not the runner's own make the file
// read-only to him. Run as the superuser, the check runs as nobody; each
// row that gets no report is paired with one that does, so that a run which
// cannot read the file at all does not pass for a refusal.
TEST_F(Bindlist, WriteBitsOfOthersLeaveTheFileReadOnly)
{
    struct mode_case {
        mode_t mode;
        bool reported;
    };
    const bool as_root = geteuid() == 0;
    std::vector<std::string> command;
    std::vector<mode_case> cases;
    if (as_root) {
        const std::string setpriv = find_program("setpriv");
        if (setpriv.empty())
            GTEST_SKIP() << "no setpriv to run bindlist as another user";
        command = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", BINDLIST_PATH};
        // The file is root's; nobody is one of the others.
        cases = {{0604, false}, {0624, false}, {0606, true}};
    } else {
        command = {BINDLIST_PATH};
        cases = {{0466, false}, {0446, false}, {0666, true}};
    }
    // Nobody must reach the file, wherever the runner keeps temporary files.
    const temp_dir shared(temp_dir_reach::every_user);
    if (as_root && !shared.reachable_by_every_user())
        GTEST_SKIP() << "no folder for temporary files that other users can reach";
    const std::string path = shared.write("others.key", help_key_text);
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        program_run how;
        how.args.assign(command.begin() + 1, command.end());
        how.args.insert(how.args.end(), {"-s", path});
        const program_result result = run_program(command.front(), how);
        EXPECT_EQ(result.out, banner + "Single Key Save of [" + path + "]\n" + (c.reported ? help_report : ""));
        EXPECT_EQ(result.exit_status, c.reported ? report_ran : file_unusable);
        // The system's own answer for this user: permission denied.
        EXPECT_EQ(result.err, c.reported ? ""
                                         : "bindlist: " + path +
                                               ": a single-key file must be writable, as the editor opens it for "
                                               "update: Permission denied\n");
    }
}

// On a read-only mount a file with every write bit set is read-only, to the
// superuser too. The test mounts one in a user and mount namespace of its
// own, where it is the superuser; the same run first reports the file while
// the bind mount is still writable.
TEST_F(Bindlist, ReadOnlyMountMakesSingleKeyFilesReadOnlyForTheSuperuser)
{
    const std::string unshare = find_program("unshare");
    if (unshare.empty())
        GTEST_SKIP() << "no unshare to mount a directory read-only";
    const std::string path = dir.write("mounted.key", help_key_text);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    program_run how;
    how.args = {"--user", "--map-root-user", "--mount", "sh", "-c",
                "mount --bind \"$1\" \"$1\" || exit 77\n"
                "\"$2\" -s \"$1/mounted.key\"; echo \"status $?\"\n"
                "mount -o remount,bind,ro \"$1\" || exit 77\n"
                "[ \"$(id -u)\" = 0 ] || exit 78\n"
                "\"$2\" -s \"$1/mounted.key\"; echo \"status $?\"\n",
                "sh", dir.path().string(), BINDLIST_PATH};
    const program_result result = run_program(unshare, how);
    if (result.exit_status == 77 || (result.exit_status != 0 && result.out.empty()))
        GTEST_SKIP() << "cannot mount in a namespace of our own here: " << result.err;
    const std::string heading = banner + "Single Key Save of [" + path + "]\n";
    EXPECT_EQ(result.out, heading + help_report + "status 0\n" + heading + "status 1\n");
    EXPECT_NE(result.err.find("bindlist: " + path +
                              ": a single-key file must be writable, as the editor opens it for update: "
                              "Read-only file system\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.exit_status, 0) << result.err;
}

}  // namespace
