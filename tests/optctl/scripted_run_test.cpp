// optctl run as a script would run it: no controlling terminal, keys and value lines piped to standard input.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "file_facts.h"
#include "hard_link.h"
#include "scripted_run.h"
#include "sparse_file.h"

namespace {

// Runs optctl on made-up executables with piped keys and compares what it prints, its exit status
// and the bytes left in the file. A typical test writes a file with an option block at a known
// offset, sends keys through run_optctl, and builds the expected screen from the banner, menus and
// prompts in the order the input causes them. The exit statuses checked here are 1 after a save,
// 255 after Escape or the end of input, and 0 when the target could not be used or saved. Tests
// share no files, since each makes its own temp_dir.
TEST(ScriptedRun, KeysAndValuesFromStandardInput)
{
    const std::string first = menu(shown_at_start);
    // The value is the leading 800; the a4 after the 90 blanks is bait. If the line were cut
    // short, its rest would be read as key a with value 4 and a second prompt would appear.
    const std::string long_line = "800" + std::string(90, ' ') + "a4";
    // Entries for A and B count units of 1024, so a4 becomes 4096 and +12abc becomes 12288; C, D
    // and E are taken as typed. The string of unlisted keys needs its explicit length of 10,
    // because it holds a zero byte that would otherwise end it. "\x1a" stands apart from "a4"
    // because a hex escape would swallow the a and the 4 as further digits.
    const std::vector<script_case> cases = {
        {"Escape at once", "\x1b", first, 255, sample_words},
        {"end of input counts as Escape", "", first, 255, sample_words},
        {"Enter at once saves the values read", "\r", first, 1, sample_words},
        {"a value, then Enter", "a4\n\r", first + prompt('A') + menu(shown_with(0, 4096)), 1, with_word(0, 4096)},
        {"capital letter, top of the range", "A16\n\r", first + prompt('A') + menu(shown_with(0, 16384)), 1, with_word(0, 16384)},
        {"blanks, sign and junk", "b  +12abc\n\r", first + prompt('B') + menu(shown_with(1, 12288)), 1, with_word(1, 12288)},
        {"bottom of a range", "c25\n\r", first + prompt('C') + menu(shown_with(2, 25)), 1, with_word(2, 25)},
        {"top of a range", "D5000\n\r", first + prompt('D') + menu(shown_with(3, 5000)), 1, with_word(3, 5000)},
        {"carriage return before the line end", "e4000\r\n\r", first + prompt('E') + menu(shown_with(4, 4000)), 1,
         with_word(4, 4000)},
        {"values are lost on Escape", "a4\n\x1b", first + prompt('A') + menu(shown_with(0, 4096)), 255, sample_words},
        {"nothing after an Escape is read", "a8\n\x1b\r", first + prompt('A') + menu(shown_with(0, 8192)), 255,
         sample_words},
        {"a long line is one entry and nothing of it spills", "c" + long_line + "\n\r",
         first + prompt('C') + menu(shown_with(2, 800)), 1, with_word(2, 800)},
        {"unlisted keys are passed over", std::string("xz9f\t\0\x01\x7f\xe9\r", 10), first, 1, sample_words},
        {"byte 26 is a key like any other, not the end of the input", "\x1a" "a4\x1a\n\r",
         first + prompt('A') + menu(shown_with(0, 4096)), 1, with_word(0, 4096)},
        {"a refused value shows the menu again", "a17\na1\n\r", first + prompt('A') + first + prompt('A') + first, 1,
         sample_words},
        {"end of input at the prompt is refused", "a", first + prompt('A') + first, 255, sample_words},
        {"a last line without its line end is an entry", "b3", first + prompt('B') + menu(shown_with(1, 3072)), 255,
         sample_words},
        {"the last accepted value counts", "a4\na8\n\r",
         first + prompt('A') + menu(shown_with(0, 4096)) + prompt('A') + menu(shown_with(0, 8192)), 1, with_word(0, 8192)},
    };
    for (const script_case& c : cases) {
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("editor.exe", bytes);
        const program_result result = run_optctl({target}, c.input);
        EXPECT_EQ(result.out, banner + c.expected_out) << c.name;
        EXPECT_EQ(result.exit_status, c.expected_status) << c.name;
        // Start from the original bytes and lay the expected words over the block, so that the
        // comparison covers the whole file and a stray write anywhere shows. Rows that end in
        // Escape expect sample_words, which means an untouched file.
        std::string expected_bytes = bytes;
        place_block(expected_bytes, marker_at, c.expected_words);
        EXPECT_EQ(read_file(target), expected_bytes) << c.name;
    }
}

// A value line keeps at most what the terminal's line mode holds, 4095
// bytes; a longer one is read to its end and refused whole, whatever it
// starts with, and the next key is read after it.
TEST(ScriptedRun, ValueLinesAreBoundedByTheTerminalsLimit)
{
    const std::string first = menu(shown_at_start);
    // The key is not part of the line: "a4" and 4094 blanks make a value line of 4 plus blanks,
    // 4095 bytes, just within the limit. One more blank makes 4096 and the value stays 2048,
    // though the line starts with a valid 4. In the last row B keeps its 3072 on the screen when A
    // is refused, but the input ends without Enter, so the file keeps sample_words.
    const std::vector<script_case> cases = {
        {"4095 bytes are an entry", "a4" + std::string(4094, ' ') + "\n\r", first + prompt('A') + menu(shown_with(0, 4096)),
         1, with_word(0, 4096)},
        {"4096 bytes are refused", "a4" + std::string(4095, ' ') + "\nb3\n\r",
         first + prompt('A') + first + prompt('B') + menu(shown_with(1, 3072)), 1, with_word(1, 3072)},
        {"a last line without line end over the limit is refused", "b3\na4" + std::string(5000, ' '),
         first + prompt('B') + menu(shown_with(1, 3072)) + prompt('A') + menu(shown_with(1, 3072)), 255, sample_words},
    };
    for (const script_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("editor.exe", bytes);
        const program_result result = run_optctl({target}, c.input);
        EXPECT_EQ(result.out, banner + c.expected_out);
        EXPECT_EQ(result.exit_status, c.expected_status);
        std::string expected_bytes = bytes;
        place_block(expected_bytes, marker_at, c.expected_words);
        EXPECT_EQ(read_file(target), expected_bytes);
    }
}

TEST(ScriptedRun, AClosedStandardOutputChoosesNothing)
{
    // The text is the system's wording for EBADF, the error of a write to a descriptor that is not
    // open.
    expect_unshown_output_chooses_nothing(output_target::closed, "Bad file descriptor");
}

TEST(ScriptedRun, EntriesRefusedForEveryOption)
{
    // Beyond empty and non-numeric entries, these catch arithmetic that wraps. 2^64 + 15 cut to 64
    // bits would be 15, which B accepts, and 99999 fits in 32 bits but not in a 16-bit word.
    const std::vector<std::string> refused = {"", "   ", "abc", "0", "-1", "-16", "-99999999999999999999", "+",
                                              "99999",
                                              "18446744073709551631",  // 2^64 + 15
                                              "99999999999999999999999999999999"};
    // Looping over a std::string rather than the bare literal leaves out the literal's closing
    // zero byte, which would otherwise be tried as a sixth key.
    for (const char key : std::string("abcde")) {
        std::string input, expected = menu(shown_at_start);
        for (const std::string& entry : refused) {
            input += key + entry + "\n";
            // The prompt names the option by its capital, whichever case was typed. A refusal
            // shows the unchanged menu again, so the 11 entries give 11 prompts and 12 menus,
            // counting the first.
            expected += prompt(static_cast<char>(key - 'a' + 'A')) + menu(shown_at_start);
        }
        temp_dir dir;
        const std::string bytes = executable_bytes(80000, marker_at);
        const std::string target = dir.write("editor.exe", bytes);
        const program_result result = run_optctl({target}, input + "\r");
        EXPECT_EQ(result.out, banner + expected) << key;
        // Enter still counts as a save when every entry was refused; the values written are those
        // that were read, so the file must come out identical.
        EXPECT_EQ(result.exit_status, 1) << key;
        EXPECT_EQ(read_file(target), bytes) << key;
    }
}

// Words are stored as 16 bits and shown as signed: 0xFFFF and 65535 both read -1, and 0x8000 reads
// -32768. Values outside an option's range are shown as they stand, not clamped. The last two
// words, 1 and 2, are not on the menu.
TEST(ScriptedRun, StoredWordsAreShownSigned)
{
    temp_dir dir;
    const std::string target = dir.write("editor.exe", executable_bytes(60000, 59000, {0xFFFF, 0x8000, 7, 0, 65535, 1, 2}));
    const program_result result = run_optctl({target}, "\x1b");
    EXPECT_EQ(result.out, banner + menu({-1, -32768, 7, 0, -1}));
    EXPECT_EQ(result.exit_status, 255);
}

TEST(ScriptedRun, TargetIsTqExeUnlessNamedAndFurtherArgumentsAreIgnored)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(60000, 30000);
    // Both files have their block at the same offset but hold different words, so the menu alone
    // tells which one was opened.
    dir.write("tq.exe", bytes);
    dir.write("other.exe", executable_bytes(60000, 30000, {4096, 1024, 25, 100, 100, 0, 0}));

    program_result result = run_optctl({}, "a3\n\r", dir.path().string());
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 3072)));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(words_at(read_file(dir.file("tq.exe")), 30000), with_word(0, 3072));

    // The first run has left 3072 in tq.exe, so a run that wrongly took the second argument would
    // show that instead of 4096.
    result = run_optctl({"other.exe", "tq.exe"}, "\x1b", dir.path().string());
    EXPECT_EQ(result.out, banner + menu({4096, 1024, 25, 100, 100}));
    EXPECT_EQ(result.exit_status, 255);
}

// Through a pipe, standard output ends after the banner and, for a file that
// does not open, the menu's line that says so; standard error says why.
TEST(ScriptedRun, UnreadableTargetsEndAfterTheBanner)
{
    temp_dir dir;
    // An empty target means that no argument is passed, which makes optctl fall back to tq.exe.
    // The why text is the part of the standard error line that follows the name.
    struct target_case {
        const char* name;
        std::string target;
        std::string expected_out;
        std::string why;
    };
    const std::string long_name = std::string(120, 'n') + ".exe";
    const std::string missing = "cannot be opened: No such file or directory";
    const std::string short_file = "shorter than 50000 bytes: no option block";
    const std::string no_block = "no option block in the last 50000 bytes";
    const std::string not_regular = "not a regular file";
    // The sizes sit right at the limits: 49999 bytes is one too few, and in a file of 60000 the
    // last 50000 bytes begin at 10000, so a marker at 9999 lies one byte too early. Only a failed
    // open adds a line to standard output; a file that opens but is unsuitable leaves just the
    // banner there.
    const std::vector<target_case> cases = {
        {"missing", "missing.exe", banner + "Unable to open missing.exe.", missing},
        {"missing, long name used whole", long_name, banner + "Unable to open " + long_name + ".", missing},
        {"missing default", "", banner + "Unable to open tq.exe.", missing},
        {"49999 bytes", dir.write("short.exe", executable_bytes(49999, 40000)), banner, short_file},
        {"no marker", dir.write("plain.exe", filler_bytes(60000)), banner, no_block},
        {"marker before the last 50000 bytes", dir.write("early.exe", executable_bytes(60000, 9999)), banner, no_block},
        {"a directory", dir.path().string(), banner, not_regular},
        {NULL_DEVICE, NULL_DEVICE, banner, not_regular},
        {"all 0x43 bytes", dir.write("letters.exe", std::string(60000, 'C')), banner, no_block},
    };
    for (const target_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        if (!c.target.empty())
            args.push_back(c.target);
        // The run starts in the new folder, where neither missing.exe nor tq.exe exists, so
        // relative names cannot find a stray file elsewhere.
        const program_result result = run_optctl(args, "\r", dir.path().string());
        EXPECT_EQ(result.out, c.expected_out);
        EXPECT_EQ(result.err, "optctl: " + (c.target.empty() ? std::string("tq.exe") : c.target) + ": " + c.why + "\n");
        EXPECT_EQ(result.exit_status, 0);
    }
}

TEST(ScriptedRun, ABlockAtTheVeryLastPlaceIsShownAndSaved)
{
    // 50000 is the smallest size accepted, where the searched part is the whole file; 65536 has
    // bytes before it. The marker goes 31 bytes before the end, at 49969 and 65505, so a search
    // that stops one place early misses it.
    for (const std::size_t size : {std::size_t{50000}, std::size_t{65536}}) {
        SCOPED_TRACE(size);
        temp_dir dir;
        const std::size_t last_place = size - 31;
        const std::string bytes = executable_bytes(size, last_place);
        const std::string target = dir.write("tq.exe", bytes);
        const program_result result = run_optctl({target}, "e4000\n\r");
        EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('E') + menu(shown_with(4, 4000)));
        EXPECT_EQ(result.exit_status, 1);
        std::string expected = bytes;
        place_block(expected, last_place, with_word(4, 4000));
        EXPECT_EQ(read_file(target), expected);
    }
}

TEST(ScriptedRun, ATargetNamedBeyondAsciiIsUsedAsTyped)
{
    temp_dir dir;
    // The name mixes accented Latin, Cyrillic and CJK letters, written as escapes so that the
    // source stays plain ASCII.
    const std::string name = "r\u00e9dacteur-\u0440\u0435\u0434-\u7de8\u96c6.exe";
    const std::string bytes = executable_bytes(60000, 50000);
    const std::string target = dir.write(name, bytes);
    const program_result result = run_optctl({name}, "d100\n\r", dir.path().string());
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('D') + menu(shown_with(3, 100)));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(words_at(read_file(target), 50000), with_word(3, 100));

    // No such file exists, so the name has to come back unharmed in the message, here with a
    // letter beyond ASCII at its very start.
    const program_result missing = run_optctl({"\u00e0-" + name}, "\r", dir.path().string());
    EXPECT_EQ(missing.out, banner + "Unable to open \u00e0-" + name + ".");
}

TEST(ScriptedRun, ALongTargetPathIsUsedWhole)
{
    temp_dir dir;
    std::string relative;
    // Six folders of 40 letters and a slash give 246 characters, and tq.exe makes 252, before the
    // temporary folder's own path is added. Each single name stays short, so only the total length
    // is put to the test.
    for (int i = 0; i < 6; ++i)
        relative += std::string(40, static_cast<char>('a' + i)) + "/";
    std::filesystem::create_directories(dir.path() / relative);
    relative += "tq.exe";
    const std::string bytes = executable_bytes(60000, 50000);
    dir.write(relative, bytes);
    const program_result result = run_optctl({relative}, "e100\n\r", dir.path().string());
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('E') + menu(shown_with(4, 100)));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(words_at(read_file(dir.file(relative)), 50000), with_word(4, 100));
}

TEST(ScriptedRun, AReadOnlyTargetIsNeverWrittenEvenByTheSuperuser)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(60000, 30000);
    const std::string target = dir.write("tq.exe", bytes);
    // This replaces the permissions outright, so no write bit remains. The superuser could still
    // open such a file for writing on POSIX, so the refusal has to come from optctl looking at the
    // file itself.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const program_result result = run_optctl({target}, "a4\n\r");
    // The new value is accepted and shown; the refusal comes only at the save. Both failure
    // messages share one line, as the first has no line end.
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096)) + "Unable to open " +
                              target + ".Unable to update [" + target + "]!!\n");
    EXPECT_EQ(result.err, "optctl: " + target + ": the file is read-only\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(target), bytes);

    // Escape never opens the file for writing, so nothing is said about it.
    const program_result abandoned = run_optctl({target}, "a4\n\x1b");
    EXPECT_EQ(abandoned.out, banner + menu(shown_at_start) + prompt('A') + menu(shown_with(0, 4096)));
    EXPECT_EQ(abandoned.exit_status, 255);
}

// Guards the copy in the examples folder against drifting from its generator: a change to either
// one alone fails the byte comparison. The run after it shows that optctl finds the block in the
// result, and it ends in Escape so that nothing is saved.
TEST(ScriptedRun, TheShippedStandInIsWhatItsGeneratorWrites)
{
    temp_dir dir;
    const std::string made = dir.file("tq.exe");
    const program_result generated = run_program(MAKE_STAND_IN_PATH, {{made}, {}, {}, -1});
    ASSERT_EQ(generated.exit_status, 0);
    const std::string shipped = read_file(std::string(EXAMPLES_DIR) + "/tq.exe");
    EXPECT_EQ(read_file(made), shipped);

    const program_result result = run_optctl({made}, "\x1b");
    EXPECT_EQ(result.out, banner + menu({4096, 8192, 500, 1000, 400}));
    EXPECT_EQ(result.exit_status, 255);
}

TEST(ScriptedRun, ASparseTargetOver4GiBIsReadOnlyAtItsEnd)
{
    temp_dir dir;
    constexpr std::int64_t size = sparse_file_size;
    const std::string target = dir.file("huge.exe");
    const std::string tail = executable_bytes(100, 20);
    // A decoy below the 4 GiB mark, where a 32-bit offset would land.
    const std::string decoy = executable_bytes(100, 20, {9, 9, 9, 9, 9, 9, 9});
    // The tail is placed at size - 100 and the decoy at the low 32 bits of that offset. Code that
    // cut the offset to 32 bits would find a well-formed block there and show 9 for every option.
    // The macro stops this test if the helper fails, since a fatal failure inside a helper only
    // returns from the helper.
    ASSERT_NO_FATAL_FAILURE(write_sparse_file(target, {{size - 100, tail}, {(size - 100) & 0xFFFFFFFF, decoy}}));

    const auto started = std::chrono::steady_clock::now();
    const program_result result = run_optctl({target}, "c800\n\r");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.out, banner + menu(shown_at_start) + prompt('C') + menu(shown_with(2, 800)));
    EXPECT_EQ(result.exit_status, 1);
    // A generous bound for reading a short tail, meant to catch a run that goes through the whole
    // length of the file.
    EXPECT_LT(took, std::chrono::seconds(5));

    EXPECT_EQ(facts_of(target).size, static_cast<std::uint64_t>(size));
    std::string expected = tail;
    place_block(expected, 20, with_word(2, 800));
    // Compare just the last 100 bytes, where the block's marker is at offset 20, rather than load
    // more than 4 GiB into memory.
    EXPECT_EQ(read_at(target, size - 100, 100), expected);
}

// The save writes into the file itself: its identity, its other names, its
// size and its mode stay as they were.
TEST(ScriptedRun, ASaveKeepsLengthModeAndLinks)
{
    temp_dir dir;
    const std::string bytes = executable_bytes(80000, marker_at);
    const std::string target = dir.write("tq.exe", bytes);
    const std::string link = dir.file("link.exe");
    ASSERT_TRUE(make_hard_link(target, link));
    ASSERT_TRUE(set_unusual_mode(target));
    // Taken after the link and the mode are set, so that both count as the state to keep. The
    // check on known matters: two failed lookups could otherwise compare equal and pass.
    const file_facts before = facts_of(target);
    ASSERT_TRUE(before.known);

    const program_result result = run_optctl({target}, "b15\n\r");
    EXPECT_EQ(result.exit_status, 1);
    const file_facts after = facts_of(target);
    EXPECT_EQ(after.identity, before.identity);
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.owner, before.owner);
    std::string expected = bytes;
    place_block(expected, marker_at, with_word(1, 15360));
    // Read through the second name: a save that wrote a new file and renamed it over the target
    // would leave the old bytes here. The entry b15 is stored as 15 * 1024 = 15360.
    EXPECT_EQ(read_file(link), expected);
}

}  // namespace
