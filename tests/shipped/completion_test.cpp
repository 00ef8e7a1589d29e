// The bash, zsh and fish completion of the three programs, each driven through its
// own shell in a folder the test fills: the three must offer the same words.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

namespace {

const std::string completion_folder = std::string(PROJECT_SOURCE_PATH) + "/completion";

// Sources the completion file, finds the function that `complete -p` names
// for the command and calls it as bash does when Tab is pressed after the
// words given, the last being the one under completion. Prints the registration,
// then the offers one to a line.
const char* const bash_complete = R"(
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
((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
)";

// zsh completes only in its line editor, so an interactive zsh on a
// pseudo-terminal (zpty) gets the folder in $fpath, compinit, and the line
// typed, followed by a key bound to completion. Its compadd is wrapped to
// print every word offered to fd 3, the outer shell's standard output, with
// the prefix the path completion holds apart and its quoting taken off; the
// calls that only test words (-O, -A, -D) offer nothing.
const char* const zsh_complete = R"(
zmodload zsh/zpty || exit 1
exec 3>&1
zpty z zsh -f -i
zpty -w z "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z 'compadd() {
  local -a got; local p= q= i
  for ((i = 1; i < $#; i++)); do
    case ${@[i]} in
      (--) break;;
      (-[OAD]) builtin compadd "$@"; return;;
      (-p) p=${@[i+1]};;
      (-*Q*) q=1;;
    esac
  done
  builtin compadd -O got "$@"
  (( $#got )) || return 1
  [[ -z $q ]] || got=(${(Q)got})
  print -r -l -- $p${^got} >&3
  builtin compadd "$@"
}'
zpty -w z 'probe() { zle complete-word; print -n -- "<<<""done" }; zle -N probe; bindkey "^T" probe'
zpty -n -w z "$2"$'\C-t'
screen= chunk=
integer tries=0
until [[ $screen == *'<<<done'* ]]; do
  if zpty -r -t z chunk; then screen+=$chunk; else sleep 0.05; fi
  (( ++tries < 400 )) || { print -r -- "no completion within 20 s: $screen" >&2; exit 1; }
done
zpty -d z
)";

// fish lists what it would offer for a command line with complete -C, one
// word to a line, a description after a tab.
const char* const fish_complete = R"(
source $argv[1]; or exit 1
complete -C $argv[2]
)";

enum class shell { bash, zsh, fish };

std::string name_of(shell s)
{
    return s == shell::bash ? "bash" : s == shell::zsh ? "zsh" : "fish";
}

std::string program_of(shell s)
{
    return s == shell::bash ? BASH_PATH : s == shell::zsh ? ZSH_PATH : FISH_PATH;
}

class Completion : public testing::TestWithParam<shell> {
protected:
    void SetUp() override
    {
        if (program_of(GetParam()).empty())
            GTEST_SKIP() << name_of(GetParam()) << " is not installed";
        std::filesystem::create_directory(dir.path() / "work");
        for (const char* name : {"TQ.SET", "cua.set", "a b.set", "notes.txt", "macro.key", "tq.exe", "OLD.EXE"})
            dir.write(std::string("work/") + name, "");
        std::filesystem::create_directory(dir.path() / "work/keys");
        dir.write("work/keys/emacs.set", "");
        dir.write("work/keys/readme", "");
    }

    struct completion {
        std::string registration;  // bash: the complete command that registers the function
        std::vector<std::string> offers;  // in byte order, each once
    };

    completion complete(const std::vector<std::string>& words)
    {
        const std::string& program = words.front();
        std::string line;
        for (const std::string& word : words)
            line += (line.empty() ? "" : " ") + word;
        program_run how;
        switch (GetParam()) {
        case shell::bash:
            how.args = {"-c", bash_complete, "bash", completion_folder + "/" + program};
            how.args.insert(how.args.end(), words.begin(), words.end());
            break;
        case shell::zsh:
            how.args = {"-f", "-c", zsh_complete, "zsh", completion_folder, line};
            break;
        case shell::fish:
            how.args = {"--no-config", "-c", fish_complete, completion_folder + "/" + program + ".fish", line};
            break;
        }
        how.working_directory = (dir.path() / "work").string();
        run_options options;
        // fish keeps its history and variables under these; nothing of the user's is read or written.
        const std::string home = dir.path().string();
        options.environment = {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_DATA_HOME=" + home,
                               "XDG_CACHE_HOME=" + home};
        options.timeout_ms = 60000;
        const program_result result = run_program(program_of(GetParam()), how, options);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        completion got;
        std::size_t start = 0;
        for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string offer = result.out.substr(start, end - start);
            if (GetParam() == shell::bash && start == 0) {
                got.registration = offer;
                continue;
            }
            if (GetParam() == shell::fish) {
                offer = offer.substr(0, offer.find('\t'));
                // fish inserts a folder with its slash, where bash and zsh add theirs.
                if (offer.size() > 1 && offer.back() == '/')
                    offer.pop_back();
            }
            got.offers.push_back(offer);
        }
        std::sort(got.offers.begin(), got.offers.end());
        got.offers.erase(std::unique(got.offers.begin(), got.offers.end()), got.offers.end());
        return got;
    }

    temp_dir dir;
};

// zsh and fish quote what they insert unasked; bash must be told.
class BashRegistration : public Completion {};

TEST_P(BashRegistration, QuotesTheFileNamesItOffers)
{
    // -o filenames: bash quotes the blank in "a b.set" and marks folders with a slash.
    for (const char* program : {"bindlist", "bindset", "optctl"}) {
        SCOPED_TRACE(program);
        EXPECT_NE(complete({program, ""}).registration.find(" -o filenames "), std::string::npos);
    }
}

TEST_P(Completion, OffersWhatEachPlaceOnTheCommandLineTakes)
{
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> offers;
    } cases[] = {
        // The switch, key set tables in either case, and folders.
        {{"bindlist", ""}, {"-s", "TQ.SET", "a b.set", "cua.set", "keys"}},
        {{"bindlist", "-"}, {"--help", "--html", "--json", "--version", "-s"}},
        {{"bindlist", "--j"}, {"--json"}},
        {{"bindlist", "--h"}, {"--help", "--html"}},
        // The options stand anywhere before "--", and take no place of an operand.
        {{"bindlist", "--json", ""}, {"-s", "TQ.SET", "a b.set", "cua.set", "keys"}},
        {{"bindlist", "--json", "-s", "m"}, {"macro.key"}},
        {{"bindlist", "TQ.SET", "--v"}, {"--version"}},
        {{"bindlist", "-s", "macro.key", "--ht"}, {"--html"}},
        // After "--" every word is a file, and "-s" a table's name.
        {{"bindlist", "--", "-"}, {}},
        {{"bindlist", "--", "c"}, {"cua.set"}},
        {{"bindlist", "--", "-s", ""}, {}},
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

// optctl's options wherever they may stand, the five names after --get and
// --set, and executables while the line still lacks one.
// After NAME= a value is typed: zsh says the range, fish offers its ends,
// and bash, which splits the word at its =, offers nothing.
TEST_P(Completion, AfterANameAndItsEqualsTheRangeIsShown)
{
    switch (GetParam()) {
    case shell::bash:
        EXPECT_EQ(complete({"optctl", "--set", "bucket_size", "=", ""}).offers, std::vector<std::string>{});
        EXPECT_EQ(complete({"optctl", "--set", "bucket_size", "=", "40"}).offers, std::vector<std::string>{});
        break;
    case shell::zsh:
        EXPECT_EQ(complete({"optctl", "--set", "bucket_size="}).offers, std::vector<std::string>{});
        break;
    case shell::fish:
        EXPECT_EQ(complete({"optctl", "--set", "bucket_size="}).offers,
                  (std::vector<std::string>{"bucket_size=16384", "bucket_size=2048"}));
        EXPECT_EQ(complete({"optctl", "--set", "skrib_stack_size="}).offers,
                  (std::vector<std::string>{"skrib_stack_size=25", "skrib_stack_size=5000"}));
        break;
    }
}

TEST_P(Completion, OffersOptctlsOptionsAndTheFiveNames)
{
    const std::vector<std::string> names = {"bucket_count", "bucket_size", "skrib_functions", "skrib_stack_size",
                                            "skrib_variables"};
    const std::vector<std::string> executables = {"OLD.EXE", "keys", "tq.exe"};
    std::vector<std::string> names_and_executables = names;
    names_and_executables.insert(names_and_executables.end(), executables.begin(), executables.end());
    std::sort(names_and_executables.begin(), names_and_executables.end());
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> offers;
    } cases[] = {
        {{"optctl", "-"}, {"--", "--dry-run", "--get", "--help", "--set", "--version"}},
        {{"optctl", "--"}, {"--", "--dry-run", "--get", "--help", "--set", "--version"}},
        {{"optctl", "--g"}, {"--get"}},
        {{"optctl", "tq.exe", "--d"}, {"--dry-run"}},
        {{"optctl", "--get", ""}, names_and_executables},
        {{"optctl", "--get", "bucket_"}, {"bucket_count", "bucket_size"}},
        {{"optctl", "--get", "skrib_functions", ""}, executables},
        {{"optctl", "--get", "skrib_functions", "t"}, {"tq.exe"}},
        {{"optctl", "--get", "skrib_functions", "tq.exe", ""}, {}},
        {{"optctl", "--set", ""},
         {"bucket_count=", "bucket_size=", "skrib_functions=", "skrib_stack_size=", "skrib_variables="}},
        {{"optctl", "--set", "skrib_s"}, {"skrib_stack_size="}},
        {{"optctl", "--set", "bucket_size=4096", ""}, executables},
        {{"optctl", "--set", "bucket_size=4096", "--set", "bucket_c"}, {"bucket_count="}},
        {{"optctl", "--set", "bucket_size=4096", "tq.exe", ""}, {}},
        {{"optctl", "--dry-run", "--set", "bucket_size=4096", "O"}, {"OLD.EXE"}},
        // After "--" everything is the executable.
        {{"optctl", "--", ""}, executables},
        {{"optctl", "--get", "--", ""}, executables},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& word : c.words)
            line += "[" + word + "] ";
        SCOPED_TRACE(line);
        EXPECT_EQ(complete(c.words).offers, c.offers);
    }
}

// bindset's command first, then its options, and files, as many as the
// command takes; OUTPUT after -o may be any file.
TEST_P(Completion, OffersBindsetsCommandsThenItsOptionsAndFiles)
{
    const std::vector<std::string> files = {"OLD.EXE", "TQ.SET",    "a b.set",   "cua.set",
                                            "keys",    "macro.key", "notes.txt", "tq.exe"};
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> offers;
    } cases[] = {
        {{"bindset", ""}, {"check", "compile", "decompile", "diff"}},
        {{"bindset", "d"}, {"decompile", "diff"}},
        {{"bindset", "co"}, {"compile"}},
        {{"bindset", "-"}, {"--help", "--version"}},
        {{"bindset", "--v"}, {"--version"}},
        {{"bindset", "--help", ""}, {}},
        {{"bindset", "bogus", ""}, {}},
        // Sources and tables have any name.
        {{"bindset", "decompile", ""}, files},
        {{"bindset", "check", "keys/"}, {"keys/emacs.set", "keys/readme"}},
        {{"bindset", "diff", "-s", "m"}, {"macro.key"}},
        // The options of each command, each once.
        {{"bindset", "decompile", "-"}, {"--", "-s"}},
        {{"bindset", "diff", "TQ.SET", "-"}, {"--", "-s"}},
        {{"bindset", "compile", "-"}, {"--", "-o", "-s"}},
        {{"bindset", "compile", "-s", "-"}, {"--", "-o"}},
        {{"bindset", "compile", "-o", "new.set", "-"}, {"--", "-s"}},
        // OUTPUT, then the one SOURCE.
        {{"bindset", "compile", "-o", ""}, files},
        {{"bindset", "compile", "-o", "new.set", "c"}, {"cua.set"}},
        {{"bindset", "compile", "-o", "new.set", "cua.set", ""}, {}},
        {{"bindset", "compile", "cua.set", "-o", "n"}, {"notes.txt"}},
        // As many files as the command takes.
        {{"bindset", "check", "cua.set", ""}, {}},
        {{"bindset", "diff", "TQ.SET", ""}, files},
        {{"bindset", "diff", "TQ.SET", "cua.set", ""}, {}},
        // After "--" every word is a file.
        {{"bindset", "check", "--", "-"}, {}},
        {{"bindset", "diff", "--", "-s", ""}, files},
        {{"bindset", "compile", "--", "-o", ""}, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& word : c.words)
            line += "[" + word + "] ";
        SCOPED_TRACE(line);
        EXPECT_EQ(complete(c.words).offers, c.offers);
    }
}

INSTANTIATE_TEST_SUITE_P(Bash, BashRegistration, testing::Values(shell::bash),
                         [](const testing::TestParamInfo<shell>& info) { return name_of(info.param); });
INSTANTIATE_TEST_SUITE_P(Shells, Completion, testing::Values(shell::bash, shell::zsh, shell::fish),
                         [](const testing::TestParamInfo<shell>& info) { return name_of(info.param); });

}  // namespace
