// The bash completion of both programs, driven through bash itself in a folder the test fills.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

namespace {

const std::string completion_folder = std::string(PROJECT_SOURCE_PATH) + "/completion/";

// Sources the completion file, finds the function that `complete -p` names
// for the command and calls it as bash does when Tab is pressed after the
// words given, the last being the one under completion. Prints the registration,
// then the offers one to a line in byte order.
const char* const complete_words = R"(
source "$1" || exit 1
shift
registration=$(complete -p "$1") || exit 1
echo "$registration"
function=${registration##* -F }
function=${function%% *}
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
"$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" || exit 1
((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
)";

class BashCompletion : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"TQ.SET", "cua.set", "a b.set", "notes.txt", "macro.key", "tq.exe", "OLD.EXE"})
            dir.write(name, "");
        std::filesystem::create_directory(dir.path() / "keys");
        dir.write("keys/emacs.set", "");
        dir.write("keys/readme", "");
    }

    struct completion {
        std::string registration;  // the complete command that registers the function
        std::vector<std::string> offers;
    };

    completion complete(const std::vector<std::string>& words)
    {
        std::vector<std::string> args = {"-c", complete_words, "bash", completion_folder + words.front()};
        args.insert(args.end(), words.begin(), words.end());
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        const program_result result = run_program(BASH_PATH, how);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        completion got;
        std::size_t start = 0;
        for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1) {
            if (start == 0)
                got.registration = result.out.substr(0, end);
            else
                got.offers.push_back(result.out.substr(start, end - start));
        }
        return got;
    }

    temp_dir dir;
};

TEST_F(BashCompletion, EachProgramIsCompletedWithFileNamesQuoted)
{
    // -o filenames: bash quotes the blank in "a b.set" and marks folders with a slash.
    for (const char* program : {"bindlist", "optctl"}) {
        SCOPED_TRACE(program);
        EXPECT_NE(complete({program, ""}).registration.find(" -o filenames "), std::string::npos);
    }
}

TEST_F(BashCompletion, OffersWhatEachPlaceOnTheCommandLineTakes)
{
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> offers;
    } cases[] = {
        // The switch, key set tables in either case, and folders.
        {{"bindlist", ""}, {"-s", "TQ.SET", "a b.set", "cua.set", "keys"}},
        {{"bindlist", "-"}, {"-s"}},
        {{"bindlist", "c"}, {"cua.set"}},
        {{"bindlist", "keys/"}, {"keys/emacs.set"}},
        {{"bindlist", "n"}, {}},
        // A single-key file may have any name.
        {{"bindlist", "-s", ""},
         {"OLD.EXE", "TQ.SET", "a b.set", "cua.set", "keys", "macro.key", "notes.txt", "tq.exe"}},
        {{"bindlist", "-S", "m"}, {"macro.key"}},
        {{"bindlist", "-s", "keys/"}, {"keys/emacs.set", "keys/readme"}},
        // Nothing follows a table or a single-key file.
        {{"bindlist", "TQ.SET", ""}, {}},
        {{"bindlist", "-s", "macro.key", ""}, {}},
        // Executables in either case, and folders.
        {{"optctl", ""}, {"OLD.EXE", "keys", "tq.exe"}},
        {{"optctl", "t"}, {"tq.exe"}},
        {{"optctl", "tq.exe", ""}, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& word : c.words)
            line += "[" + word + "] ";
        SCOPED_TRACE(line);
        EXPECT_EQ(complete(c.words).offers, c.offers);
    }
}

}  // namespace
