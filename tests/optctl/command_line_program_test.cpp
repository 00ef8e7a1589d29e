// optctl's command line as users type it: --help, --version, the usage errors, and the old forms with files of those names present.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_run.h"

namespace {

// Runs optctl with whole command lines and compares standard output, standard error and exit
// status exactly. Each test builds a decoy_folder, whose files carry names that could also be read
// as options, so a word taken for the wrong thing shows up as another file's menu or as changed
// bytes. The help, version and usage-error tests end by checking that the folder is as it was
// written. The last test tells the files apart by the menu shown, then saves once and looks for
// the change in one file only. This text is compared byte for byte, so a change to the program's
// help has to be made here too.
const std::string usage =
    "Usage: optctl [FILE]\n"
    "       optctl --get [NAME] [FILE]\n"
    "       optctl --set NAME=VALUE [--set NAME=VALUE ...] [--dry-run] [FILE]\n"
    "       optctl --help | --version\n"
    "\n"
    "Without an option, shows the menu of the options stored in FILE, the\n"
    "editor's executable (tq.exe when none is named), and saves them on Enter.\n"
    "\n"
    "  --get [NAME]      print the stored value of NAME, or every NAME=VALUE\n"
    "  --set NAME=VALUE  store VALUE as option NAME; all assignments in one save\n"
    "  --dry-run         with --set: print what would change, and write nothing\n"
    "  --help            print this text\n"
    "  --version         print the version\n"
    "  --                end the options: what follows is the FILE\n"
    "\n"
    "The options and the values --set stores:\n"
    "  bucket_size       2048 to 16384, multiples of 1024\n"
    "  bucket_count      1024 to 15360, multiples of 1024\n"
    "  skrib_stack_size  25 to 5000\n"
    "  skrib_variables   100 to 5000\n"
    "  skrib_functions   100 to 4000\n"
    "\n"
    "Exit status of the menu:\n"
    "  1    the options were saved\n"
    "  255  left with Escape: nothing was written\n"
    "  0    not saved: the file could not be opened or saved, or the\n"
    "       output not written\n"
    "Exit status of --get and --set:\n"
    "  0    printed, saved, or nothing needed saving\n"
    "  1    the file could not be read or saved, or the output not written\n"
    "  2    a wrong command line, assignment or name, or a value the menu\n"
    "       could not store\n"
    "Whatever fails is said in one line on standard error.\n"
    "\n"
    "Examples:\n"
    "  optctl --get bucket_size tq.exe\n"
    "  optctl --dry-run --set bucket_size=8192 --set skrib_stack_size=800 tq.exe\n"
    "\n"
    "See optctl(1) for more.\n";

// Second line of a usage error, after the line that names what is wrong; help and version runs
// leave standard error empty.
const std::string try_help = "Try 'optctl --help' for more information.\n";

// A folder whose files have the names that the new words and the default
// target would open, each an executable whose block tells which it is.
struct decoy_folder {
    temp_dir dir;
    // Path and original bytes of each file, in the order of names.
    std::vector<std::pair<std::string, std::string>> files;

    decoy_folder()
    {
        // The order matters: the tests pick files by position, 5 being ed.exe, so a new name
        // belongs at the end.
        const std::vector<std::string> names = {"tq.exe", "--help", "--version", "--get", "--", "ed.exe", "extra", "-x"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            option_words words = sample_words;
            // Slot 2 holds skrib_stack_size, and 100 to 107 lie within its range. ed.exe, at index
            // 5, gets 105, so a menu showing 105 can only come from that file.
            words[2] = static_cast<std::uint16_t>(100 + i);
            files.emplace_back(dir.write(names[i], executable_bytes(80000, marker_at, words)), "");
            // The bytes are read back from the disk, so later comparisons are with what was really
            // stored.
            files.back().second = read_file(files.back().first);
        }
    }

    // Compares whole files, so a write outside the option block is noticed as well.
    void expect_untouched() const
    {
        for (const auto& [path, bytes] : files)
            EXPECT_TRUE(read_file(path) == bytes) << path << " was changed";
    }

    // The menu as shown for the file that holds skrib_stack_size 100 + index.
    static std::string menu_of(std::size_t index)
    {
        return banner + menu(shown_with(2, static_cast<std::int16_t>(100 + index)));
    }
};

TEST(CommandLineProgram, HelpPrintsTheUsageAndNothingElse)
{
    const decoy_folder folder;
    // --help wins wherever it stands: after a FILE, on either side of --version, on a line that
    // would otherwise be a usage error, and even straight after --set, where an assignment is
    // expected.
    const std::vector<std::vector<std::string>> lines = {
        {"--help"},
        {"tq.exe", "--help"},
        {"--help", "--version"},
        {"--version", "--help", "--get"},
        {"--get", "--set", "bucket_size=+1", "--dry-run", "a", "b", "c", "--help"},
        {"--set", "--help"},
    };
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(args.size());
        // The Enter is there for a run that wrongly reaches the menu: it would print the menu and
        // not end with status 0 after saving.
        const program_result result = run_optctl(args, "\r", folder.dir.path().string());
        EXPECT_EQ(result.out, usage);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_status, 0);
    }
    folder.expect_untouched();
    // It is read at a terminal of 80 columns.
    std::size_t start = 0;
    // The newline is not counted: the first line runs from 0 to a newline at 20, so its length is
    // 20 and the next starts at 21. The text ends in a newline, so its last line is measured too.
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

TEST(CommandLineProgram, VersionPrintsOneLineWithTheProjectsVersion)
{
    const decoy_folder folder;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--version"}, {"tq.exe", "--version"}, {"--get", "--set", "x", "--version"}, {"--dry-run", "--version"}}) {
        const program_result result = run_optctl(args, "\r", folder.dir.path().string());
        // TOOLS_VERSION has to be a string literal, since it is joined to its neighbours at
        // compile time.
        EXPECT_EQ(result.out, "optctl (Tarvo tools) " TOOLS_VERSION "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_status, 0);
    }
    folder.expect_untouched();
}

TEST(CommandLineProgram, WrongCombinationsSayWhatIsWrongThenWhereTheHelpIs)
{
    const decoy_folder folder;
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--get", "--set", "bucket_size=4096"}, "--get and --set cannot be used together"},
        {{"--dry-run"}, "--dry-run needs --set"},
        {{"tq.exe", "--dry-run"}, "--dry-run needs --set"},
        {{"--set"}, "--set needs a NAME=VALUE after it"},
        {{"--get", "bucket_size", "tq.exe", "ed.exe"}, "--get takes at most a NAME and a FILE"},
        {{"--set", "bucket_size=4096", "tq.exe", "ed.exe"}, "--set takes at most one FILE"},
        // A word of two dashes that is no option, in the menu's form as in the others.
        {{"--bogus", "tq.exe"}, "unknown option '--bogus'"},
        {{"tq.exe", "--colour"}, "unknown option '--colour'"},
        {{"--get", "--bogus"}, "unknown option '--bogus'"},
        {{"--set", "bucket_size=4096", "--dry-run", "--force", "tq.exe"}, "unknown option '--force'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const program_result result = run_optctl(c.args, "\r", folder.dir.path().string());
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "optctl: " + c.line + "\n" + try_help);
        EXPECT_EQ(result.exit_status, 2);
    }
    folder.expect_untouched();
}

TEST(CommandLineProgram, EveryOtherArgumentKeepsItsOldMeaning)
{
    const decoy_folder folder;
    const struct {
        std::vector<std::string> args;
        // A position in decoy_folder's names, which menu_of turns into the expected screen.
        std::size_t shown;  // the index of the file whose menu is shown
    } cases[] = {
        {{}, 0},
        {{"ed.exe", "extra", "-x"}, 5},
        {{"-x"}, 7},
        {{"extra", "ed.exe"}, 6},
        // "--" ends the options: the one form whose meaning changed.
        {{"--"}, 0},
        {{"--", "--help"}, 1},
        {{"--", "--version", "--get"}, 2},
        {{"--", "--get"}, 3},
        {{"./--"}, 4},
        {{"--", "--"}, 4},
        {{"ed.exe", "--", "--help"}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Escape leaves without writing, so one folder serves all the cases and still holds its
        // first values for the save below.
        const program_result result = run_optctl(c.args, "\x1b", folder.dir.path().string());
        EXPECT_EQ(result.out, decoy_folder::menu_of(c.shown));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_status, 255);
    }
    // Enter saves the file named first, and only that file.
    const program_result saved = run_optctl({"ed.exe", "extra", "-x"}, "c800\n\r", folder.dir.path().string());
    // From the menu, 1 means saved.
    EXPECT_EQ(saved.exit_status, 1);
    // The block of ed.exe differed from sample_words only in slot 2, so putting 800 in place of
    // 105 gives the whole block expected after the save.
    option_words words = sample_words;
    words[2] = 800;
    EXPECT_EQ(words_at(read_file(folder.files[5].first), marker_at), words);
    for (std::size_t i = 0; i < folder.files.size(); ++i) {
        // ed.exe is left out because its bytes now differ from those kept at the start.
        if (i != 5) {
            EXPECT_TRUE(read_file(folder.files[i].first) == folder.files[i].second) << folder.files[i].first;
        }
    }
}

}  // namespace
