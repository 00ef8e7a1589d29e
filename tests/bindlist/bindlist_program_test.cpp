// The built bindlist run on files the tests write: arguments, table listings, single-key reports, exit statuses.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bindlist_run.h"
#include "file_facts.h"
#include "named_pipe.h"
#include "read_only.h"

namespace {

using namespace std::string_literals;

// What a single-key report is made of: a file the editor saved, which a
// named pipe that nobody writes to is not.
TEST_F(Bindlist, ANamedPipeAsSingleKeyFileGetsNoReportAndNoWait)
{
    // The pipe object stays in scope until the end of the test, so the name still stands when the
    // program looks at it. The assertion on the next line stops the test if no pipe was made,
    // since a missing file would fail for another reason than the one checked here.
    const silent_named_pipe pipe(dir, "pipe.key");
    ASSERT_TRUE(pipe.made());
    // Opening a pipe for reading can block until somebody opens the other end. The bounded run
    // turns such a wait into a failed test instead of a test run that hangs.
    const program_result result = run_within_a_second({"-s", pipe.name()});
    // The banner and heading go to standard output before the file is judged, so a refused file
    // still leaves them there, with the reason on standard error.
    EXPECT_EQ(result.out, banner + "Single Key Save of [" + pipe.name() + "]\n");
    EXPECT_EQ(result.err, failure_line(pipe.name(), "not a regular file"));
    EXPECT_EQ(result.exit_status, file_unusable);
}

// A file made read-only gets no report, whoever runs the program: Wine run as
// root, like an administrator, may open such a file for writing all the same.
TEST_F(Bindlist, ReadOnlySingleKeyFilesGetNoReport)
{
    // The five numbers are three key words, the kind of binding and its value. 15104 is 0x3B00,
    // shown as f1; kind 0 with value 10004 is the function 'help'.
    const std::string path = dir.write("locked.key", single_key_text({15104, 0, 0, 0, 10004}));
    ASSERT_TRUE(set_read_only(path, true));
    expect_run({"-s", "locked.key"}, "Single Key Save of [locked.key]\n", file_unusable,
               failure_line("locked.key", "a single-key file must be writable, as the editor opens it for update: "
                                          "Permission denied"));
    // With write access back, the same bytes give a full report, which shows that the read-only
    // state alone caused the refusal above.
    ASSERT_TRUE(set_read_only(path, false));
    expect_run({"-s", "locked.key"}, "Single Key Save of [locked.key]\n\n" + field("f1") + "Function: 'help'\n",
               report_ran);
}

// Both report forms run on a file whose contents, mode and times are recorded before and compared
// after, so even a rewrite with identical bytes would show in the times.
TEST_F(Bindlist, ReportsLeaveTheirFilesAsTheyWere)
{
    // Kind 1 is a macro: after the five leading numbers come its steps, here 97 ('a'), and the 0
    // that ends them.
    const std::string key_text = single_key_text({15104, 0, 0, 1, 0, 97, 0});
    const std::string table_bytes = key_set_bytes(one_binding_table());
    const std::string key_path = dir.write("kept.key", key_text);
    const std::string table_path = dir.write("kept.set", table_bytes);
    for (const std::string& path : {key_path, table_path}) {
        SCOPED_TRACE(path);
        // Old times make a touch by the program visible; a file written just now could be written
        // again within the clock's resolution and show no difference. This and the change of mode
        // must both come before the facts are taken, as either may move the recorded times.
        ASSERT_TRUE(set_old_times(path));
        // Only the table can be read-only here: a single-key file in that state is refused, and
        // the run would end without the report this test needs.
        if (path == table_path) {
            ASSERT_TRUE(set_read_only(path, true));
        }
        const file_facts before = facts_of(path);
        // Facts that could not be obtained might compare equal to each other and let the checks
        // below pass without testing anything.
        ASSERT_TRUE(before.known);

        const program_result result = run(path == key_path ? std::vector<std::string>{"-s", path}
                                                           : std::vector<std::string>{path});
        EXPECT_EQ(result.exit_status, report_ran);

        // The facts are taken before read_file below, because the test's own reading could move
        // the access time and be blamed on the program.
        const file_facts after = facts_of(path);
        EXPECT_EQ(read_file(path), path == key_path ? key_text : table_bytes);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.written, before.written);
        EXPECT_EQ(after.changed, before.changed);
        // Where the system stamps a file on reading, the access time moves simply because the
        // report was made, so it is compared only where reads leave it alone.
        if (reads_keep_access_time()) {
            EXPECT_EQ(after.accessed, before.accessed);
        }
    }
}

TEST_F(Bindlist, ArgumentsChooseTheReport)
{
    const std::string table = key_set_bytes(one_binding_table());
    dir.write("t.set", table);
    // Valid tables under names that look like options let the rows below tell an argument taken as
    // a file name from one taken as an option: "-x" and "-sx" are listed as tables, while "-s"
    // alone is not.
    dir.write("-s", table);
    dir.write("-x", table);
    dir.write("-sx", table);
    dir.write("k.key", single_key_text({15104, 0, 0, 0, 10011}));
    const std::string listing = field("f1") + "Function: 'help'\n";
    // A single-key report has a blank line between heading and binding, which a table listing
    // lacks; hence the leading line feed here and none in the listing.
    const std::string single = "\n" + field("f1") + "Function: 'quit'\n";

    struct row {
        std::vector<std::string> args;
        std::string after_banner;
        int status;
        std::string err;
    };
    // The first argument decides. One argument other than -s names a table; -s or -S needs exactly
    // one file after it. A wrong count after -s or -S prints the banner alone, whereas no
    // arguments, or several without the option, print the usage text as well. Both end with the
    // status wrong_arguments.
    const std::vector<row> rows = {
        {{}, usage, wrong_arguments, ""},
        {{"t.set", "k.key"}, usage, wrong_arguments, ""},
        {{"t.set", "k.key", "x"}, usage, wrong_arguments, ""},
        {{"-s"}, "", wrong_arguments, ""},  // a file named -s exists, and is not tried
        {{"-s", "k.key", "t.set"}, "", wrong_arguments, ""},
        {{"-S", "k.key", "k.key"}, "", wrong_arguments, ""},
        {{"t.set"}, "Table Info of [t.set]\n" + listing, report_ran, ""},
        {{"-x"}, "Table Info of [-x]\n" + listing, report_ran, ""},
        {{"-sx"}, "Table Info of [-sx]\n" + listing, report_ran, ""},
        // No extension is added.
        {{"t"}, "Table Info of [t]\n", file_unusable, failure_line("t", no_such_file)},
        {{"missing.set"}, "Table Info of [missing.set]\n", file_unusable, failure_line("missing.set", no_such_file)},
        {{"-s", "k.key"}, "Single Key Save of [k.key]\n" + single, report_ran, ""},
        {{"-S", "k.key"}, "Single Key Save of [k.key]\n" + single, report_ran, ""},
        {{"-s", "k"}, "Single Key Save of [k]\n", file_unusable, failure_line("k", no_such_file)},
        {{"-s", "missing.key"}, "Single Key Save of [missing.key]\n", file_unusable,
         failure_line("missing.key", no_such_file)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        expect_run(r.args, r.after_banner, r.status, r.err);
    }
}

TEST_F(Bindlist, ListsATableSortedWithEveryKindOfBinding)
{
    key_set_image image;
    // Each add_ call puts its words in the image's pool and returns the place where they start,
    // which a binding of kind 1 or 2 then carries as its value. In this macro 10018 is a function,
    // 0x5000 a named key, and the three characters between them join into one Keystrokes line, '//
    // '.
    const std::uint16_t comment_macro = add_macro_steps(image, {10018, '/', '/', ' ', 0x5000});
    const std::uint16_t skrib = add_pool_text(image, "count_words");
    const std::uint16_t empty_macro = add_macro_steps(image, {});
    // A step that is neither a function nor a named key counts as a keystroke and shows its low
    // byte. 0x0300 has low byte 0, so its run prints as ''. 0x1C0A is ctrl_return and ends that
    // run. In the next run 'a', line feed and 'b' print, then the 0 byte of 0x1A00 cuts the text,
    // so 'c' is not shown; 10240 is a function and starts a line of its own.
    const std::uint16_t odd_macro = add_macro_steps(image, {0x0300, 0x1C0A, 'a', 0x000A, 'b', 0x1A00, 'c', 10240});
    // Each row is three key words, a kind and a value. Kind 0 is a function, character or key
    // code, 1 a macro, 2 a SKRIB text; another kind lists as unknown. The rows are out of order,
    // and 0x3062 and 0x0062 both show as b, so two rows share the name @k+b and both must be
    // listed.
    image.bindings = {
        {0x3B00, 0, 0, 0, 10004},                  // f1: help
        {0x2D00, 0, 0, 0, 10051},                  // #x: quit_all
        {0x250B, 0x3062, 0, 0, 10024},             // @k+b: line_mark
        {0x250B, 0x0062, 0x2004, 0, 10061},        // @k+b+@d: block_delete
        {0x7800, 0, 0, 0, '|'},                    // #1: types |
        {0x6200, 0, 0, 1, comment_macro},          // @f5
        {0x6300, 0, 0, 2, skrib},                  // @f6
        {0x6400, 0, 0, 1, empty_macro},            // @f7
        {0x6500, 0, 0, 3, 0},                      // @f8: a kind no table should hold
        {0x1011, 0x1312, 0, 1, odd_macro},         // @q+@r
        {0x0041, 0, 0, 0, 0x3B00},                 // A: a key code, no function: its low byte 0
        {0x250B, 0x0062, 0, 0, 10083},             // @k+b again: zap_file
    };
    dir.write("editor.set", key_set_bytes(image));

    // Rows come out in byte order of the shown key: '#' before '@' before 'A' before 'f', and @k+b
    // before the longer @k+b+@d. Step labels are right-aligned to 15 columns. The s suffix on the
    // text for A keeps its 0 byte, at which a plain literal would end when appended.
    expect_run({"editor.set"},
               "Table Info of [editor.set]\n" +
                   field("#1") + "Key: '|'\n" +
                   field("#x") + "Function: 'quit_all'\n" +
                   field("@f5") + "Macro\n"
                   "       Function: 'begin_line'\n"
                   "     Keystrokes: '// '\n"
                   "            Key: 'down_arrow'\n" +
                   field("@f6") + "SKRIB: 'count_words'\n" +
                   field("@f7") + "Macro\n" +
                   field("@f8") + "\tUnknown.\n" +
                   field("@k+b") + "Function: 'line_mark'\n" +
                   field("@k+b") + "Function: 'zap_file'\n" +
                   field("@k+b+@d") + "Function: 'block_delete'\n" +
                   field("@q+@r") + "Macro\n"
                   "     Keystrokes: ''\n"
                   "            Key: 'ctrl_return'\n"
                   "     Keystrokes: 'a\nb'\n"
                   "       Function: 'conf_para'\n" +
                   field("A") + "Key: '\0'\n"s +
                   field("f1") + "Function: 'help'\n",
               report_ran);
}

// Every report, and the usage text, is written whole or the run fails: a
// report that cannot be written must never pass for one that was. A full
// disk is tried where the system has a device that is always full.
TEST_F(Bindlist, AReportThatCannotBeWrittenFailsWithTheCause)
{
    write_report_files();
    struct output_case {
        const char* name;
        std::vector<std::string> args;
        output_target output;
        std::string expected_err;
    };
    const std::string closed = "bindlist: standard output: Bad file descriptor\n";
    const std::vector<output_case> cases = {
        {"a table with standard output closed", {"full.set"}, output_target::closed, closed},
        {"a single-key report with standard output closed", {"-s", "one.key"}, output_target::closed, closed},
    };
    // With standard output closed, descriptor 1 is the lowest free one and the next open would
    // receive it. A single-key file is opened for update, so report text could then land in
    // one.key; its contents are kept here to compare after each run.
    const std::string key_file = read_file(dir.file("one.key"));
    for (const output_case& c : cases) {
        SCOPED_TRACE(c.name);
        const program_result result = run_with_output(c.args, c.output);
        // A report that cannot be written ends with the same status as an input that cannot be
        // used; only the text on standard error tells them apart.
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.err, c.expected_err);
        // With standard output closed, the file opened next must not take its place.
        EXPECT_EQ(read_file(dir.file("one.key")), key_file);
    }
}

TEST_F(Bindlist, TableFailuresEndAfterTheHeading)
{
    dir.write("empty.set", "");
    // Words are stored low byte first. Version 310 is 0x0136, bytes 36 01; exchanged they read as
    // 0x3601, which is the 13825 in the expected message.
    dir.write("swapped.set", key_set_bytes(one_binding_table()).replace(0, 2, "\x01\x36"));
    key_set_image too_many = one_binding_table();
    // The header holds the index of the last row, not the count, so 500 means 501 rows, one over
    // the limit. The same goes for the pool: last word 5050 means 5051 words. The files hold far
    // less than they claim, yet it is the count that is reported.
    too_many.last_binding = 500;
    dir.write("too_many.set", key_set_bytes(too_many));
    key_set_image pool_too_big = one_binding_table();
    pool_too_big.last_pool_word = 5050;
    dir.write("pool_too_big.set", key_set_bytes(pool_too_big));
    std::filesystem::create_directory(dir.file("folder.set"));
    // Counts at the ends of what a signed word holds, each with the other count fitting.
    const std::pair<const char*, std::pair<std::uint16_t, std::uint16_t>> extreme_counts[] = {
        {"rows_-32768.set", {0x8000, 0}}, {"rows_32767.set", {0x7FFF, 0}},
        {"pool_-32768.set", {0, 0x8000}}, {"pool_32767.set", {0, 0x7FFF}}};
    // The count is the stored signed word plus one. 0x8000 is -32768 and gives -32767, below zero;
    // 0x7FFF is 32767 and gives 32768, which no longer fits a signed 16-bit word, so the sum has
    // to be made in a wider type to be reported as expected.
    for (const auto& [file, counts] : extreme_counts) {
        key_set_image image = one_binding_table();
        image.last_binding = counts.first;
        image.last_pool_word = counts.second;
        dir.write(file, key_set_bytes(image));
    }

    struct row {
        std::string file;
        std::string after_heading;
        std::string why;
    };
    // This line goes to standard output when contents were read and rejected. The folder, which
    // yields no contents, gets the heading alone. Both cases explain themselves on standard error.
    const std::string incompatible = "Incompatible Key file\n";
    const std::vector<row> rows = {
        {"empty.set", incompatible, "an empty file, not a key set table"},
        {"swapped.set", incompatible, "not a key set table of version 310 (its first word is 13825)"},
        {"too_many.set", incompatible, "incompatible: it counts 501 bindings, and a table holds at most 500"},
        {"pool_too_big.set", incompatible, "incompatible: it counts 5051 pool words, and a table holds at most 5050"},
        {"rows_-32768.set", incompatible, "incompatible: its count of bindings is below zero (-32767)"},
        {"rows_32767.set", incompatible, "incompatible: it counts 32768 bindings, and a table holds at most 500"},
        {"pool_-32768.set", incompatible, "incompatible: its count of pool words is below zero (-32767)"},
        {"pool_32767.set", incompatible, "incompatible: it counts 32768 pool words, and a table holds at most 5050"},
        // Opens and reads, as an empty file.
        {NULL_DEVICE, incompatible, "an empty file, not a key set table"},
        // Opens, but cannot be read, or does not open, as the system has it.
        {"folder.set", "", "a folder, not a key set table"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        expect_run({r.file}, "Table Info of [" + r.file + "]\n" + r.after_heading, file_unusable,
                   failure_line(r.file, r.why));
    }
}

// A table is binary: byte 26 and CR LF pairs anywhere in it, the header
// included, are bytes like any other, and nothing after them moves.
TEST_F(Bindlist, TablesHoldingByte26AndLineEndsAreReadWhole)
{
    key_set_image image;
    // The header repeats 1A 0D 0A. Read as text on Windows, the first byte could end the file and
    // each CR LF could shrink to one byte, shifting the rows and pool that follow.
    for (std::size_t i = 0; i < image.header_block.size(); ++i)
        image.header_block[i] = i % 3 == 0 ? 0x1A : i % 3 == 1 ? '\r' : '\n';
    const std::uint16_t name = add_pool_text(image, "a\x1a\r\nb\r\n");
    // The same bytes appear in the rows: 0x0D1A is stored as 1A 0D and shows its low byte, 0x1A,
    // as the key name, while the value 0x0A0D is stored as a CR LF pair and shows as '\r'. Byte 26
    // sorts before 'f', so that row comes first.
    image.bindings = {{0x0D1A, 0, 0, 0, 10004}, {0x3B00, 0, 0, 2, name}, {0x3C00, 0, 0, 0, 0x0A0D}};
    dir.write("binary.set", key_set_bytes(image));
    expect_run({"binary.set"},
               "Table Info of [binary.set]\n" + field("\x1a") + "Function: 'help'\n" + field("f1") +
                   "SKRIB: 'a\x1a\r\nb\r\n'\n" + field("f2") + "Key: '\r'\n",
               report_ran);
}

// Names are used and shown as typed, whatever script they are written in.
TEST_F(Bindlist, NamesBeyondAsciiAreOpenedAndShownAsTyped)
{
    // The names mix Latin, Cyrillic and Japanese letters, and the second holds a space and a
    // character outside the 16-bit range, which takes two units in UTF-16. They must survive as
    // arguments, as file names and in the printed heading.
    const std::string table = "t\u00e1bla-\u043a\u043b\u044e\u0447-\u8868.set";
    const std::string single = "\u00e9t\u00e9 \U0001F511.key";
    dir.write(table, key_set_bytes(one_binding_table()));
    dir.write(single, single_key_text({15104, 0, 0, 0, 10011}));
    expect_run({table}, "Table Info of [" + table + "]\n" + field("f1") + "Function: 'help'\n", report_ran);
    expect_run({"-s", single}, "Single Key Save of [" + single + "]\n\n" + field("f1") + "Function: 'quit'\n",
               report_ran);
    // This name differs from the table's by more than its accent and belongs to no file, so it
    // must come back unchanged in the heading and in the error line.
    expect_run({"t\u00e0bla.set"}, "Table Info of [t\u00e0bla.set]\n", file_unusable,
               failure_line("t\u00e0bla.set", no_such_file));
}

TEST_F(Bindlist, TablesWithNothingToListOrCutShort)
{
    key_set_image empty;
    dir.write("empty.set", key_set_bytes(empty));
    // A table without bindings is a success: the heading stands alone and the status is the same
    // as for a full listing.
    expect_run({"empty.set"}, "Table Info of [empty.set]\n", report_ran);

    // Counts promise two rows; the file ends inside the first.
    key_set_image cut = one_binding_table();
    cut.last_binding = 1;
    // The header is 94 bytes and a row is five words, 10 bytes. Keeping 8 bytes of the first row
    // saves its keys and kind but loses its value. What is missing reads as 0: f1 gets character
    // 0, and the second row, all zeros, has an empty name that sorts first.
    dir.write("cut.set", key_set_bytes(cut).substr(0, 94 + 8));
    expect_run({"cut.set"}, "Table Info of [cut.set]\n" + field("") + "Key: '\0'\n"s + field("f1") + "Key: '\0'\n"s,
               report_ran);
}

// A table of the greatest size whose file goes on past what the loader reads:
// the listing is the table's, whatever follows.
TEST_F(Bindlist, TablesOf25000BytesAndMoreListWhatTheirCountsHold)
{
    key_set_image image;
    image.bindings.assign(max_rows, {0x3B00, 0, 0, 0, 10004});
    // The last row's macro starts at the last pool word. With no 0 after it in the table, only the
    // end of the pool can stop the macro; running on would add the filler bytes to its text.
    image.bindings.back() = {0x3C00, 0, 0, 1, max_words - 1};
    image.pool.assign(max_words, 'A' | 'A' << 8);
    image.pool.back() = 'z';  // and no 0 word to end the macro
    const std::string table = key_set_bytes(image);
    // This confirms the layout: 94 header bytes, 500 rows of 10 bytes and 5050 words of 2 bytes
    // make 94 + 5000 + 10100 = 15194. The filler length below is a subtraction from this size, so
    // each file size tried must not be smaller.
    ASSERT_EQ(table.size(), 15194u);
    std::string listing = "Table Info of [big.set]\n";
    for (int row = 0; row < max_rows - 1; ++row)
        listing += field("f1") + "Function: 'help'\n";
    listing += field("f2") + "Macro\n     Keystrokes: 'z'\n";

    for (const std::size_t size : {std::size_t{25000}, std::size_t{25001}, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        // Bytes that would show as rows and words of their own if they were taken in.
        dir.write("big.set", table + std::string(size - table.size(), '\x41'));
        expect_run({"big.set"}, listing, report_ran);
    }
}

TEST_F(Bindlist, WalksStopAtTheEndOfThePoolStorage)
{
    // A full pool with no terminator anywhere: the macro and the SKRIB text
    // run to the last word of storage and stop there.
    key_set_image image;
    image.pool.assign(5050, 'x' | 'y' << 8);
    // Pool indexes run from 0 to 5049. The macro at 5049 has one step and shows its low byte, 'x';
    // the SKRIB text at 5048 uses both bytes of two words, 'xyxy'. Index 5050 is one past the end
    // and 0xFFFF far past it: those bindings are still listed, with nothing in them.
    image.bindings = {{0x3B00, 0, 0, 1, 5049}, {0x3C00, 0, 0, 2, 5048}, {0x3D00, 0, 0, 1, 5050},
                      {0x3E00, 0, 0, 2, 0xFFFF}, {0x3F00, 0, 0, 1, 0xFFFF}};
    dir.write("full.set", key_set_bytes(image));
    expect_run({"full.set"},
               "Table Info of [full.set]\n" + field("f1") + "Macro\n     Keystrokes: 'x'\n" + field("f2") +
                   "SKRIB: 'xyxy'\n" + field("f3") + "Macro\n" + field("f4") + "SKRIB: ''\n" + field("f5") +
                   "Macro\n",
               report_ran);
}

TEST_F(Bindlist, LongKeystrokeRunIsShownWhole)
{
    key_set_image image;
    std::vector<std::uint16_t> steps;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        steps.push_back(static_cast<std::uint16_t>('0' + i % 10));
        text += static_cast<char>('0' + i % 10);
    }
    image.bindings = {{0x3B00, 0, 0, 1, add_macro_steps(image, steps)}};
    dir.write("long.set", key_set_bytes(image));
    // The first list ends with a step of 0x0178, whose low byte is 'x', and the 200 digits follow
    // from a second list. The run is thus 201 characters long, and no 0 ends it, so the end of the
    // file does.
    dir.write("long.key", single_key_text({15104, 0, 0, 1, 0, 0x0178}) + single_key_text({steps.begin(), steps.end()}));
    expect_run({"long.set"}, "Table Info of [long.set]\n" + field("f1") + "Macro\n     Keystrokes: '" + text + "'\n",
               report_ran);
    expect_run({"-s", "long.key"},
               "Single Key Save of [long.key]\n\n" + field("f1") + "Macro\n\tKeystrokes: 'x" + text + "'\n",
               report_ran);
}

TEST_F(Bindlist, SingleKeyReports)
{
    const std::string f1 = "\n" + field("f1");
    // Bad text among the five leading numbers makes the file unusable, but among the steps it just
    // ends the macro and the report succeeds. Numbers keep their low 16 bits: 65537 becomes kind
    // 1, 80640 - 65536 = 15104 is f1, and -8179 is the same word as 57357. Kind 3 is a recorded
    // macro here, though unknown in a table, and its function step 10042 shows as an empty
    // Keystrokes line. A SKRIB value points into a pool that a single-key file lacks, so its text
    // is empty.
    const std::vector<single_key_case> rows = {
        {"macro", single_key_text({15104, 0, 0, 1, 0, 97, 98, 7181, 10042, 0}),
         f1 + "Macro\n\tKeystrokes: 'ab'\n\t       Key: 'return'\n\t  Function: 'word_count'\n", report_ran},
        {"recorded macro", single_key_text({15104, 0, 0, 3, 0, 97, 98, 7181, 10042, 0}),
         f1 + "Recorded Macro\n\tKeystrokes: 'ab'\n\t       Key: 'return'\n\tKeystrokes: ''\n", report_ran},
        {"macro without its final 0", single_key_text({15104, 0, 0, 1, 0, 97, 98, 7181, 10042}),
         f1 + "Macro\n\tKeystrokes: 'ab'\n\t       Key: 'return'\n\t  Function: 'word_count'\n", report_ran},
        {"text in the steps ends them", "15104 0 0 1 0 97 98 stop 7181 0\n", f1 + "Macro\n\tKeystrokes: 'ab'\n",
         report_ran},
        {"words after the final 0 are not read", "15104 0 0 1 0 7181 0 97 x\n", f1 + "Macro\n\t       Key: 'return'\n",
         report_ran},
        {"DOS line ends and byte 26", single_key_text({15104, 0, 0, 1, 0, 7181, 97}, "\r\n") + "\x1a" "98\r\n0\r\n",
         f1 + "Macro\n\t       Key: 'return'\n\tKeystrokes: 'a'\n", report_ran},
        {"function", single_key_text({0x250B, 0x3062, 0x2004, 0, 10061}),
         "\n" + field("@k+b+@d") + "Function: 'block_delete'\n", report_ran},
        {"character", single_key_text({0x7800, 0, 0, 0, 65}), "\n" + field("#1") + "Key: 'A'\n", report_ran},
        {"key code written both ways", single_key_text({57357, -8179, 0, 0, 10011}),
         "\n" + field("keypad_return+keypad_return") + "Function: 'quit'\n", report_ran},
        {"SKRIB, with no table to name it", single_key_text({15104, 0, 0, 2, 7}), f1 + "SKRIB: ''\n", report_ran},
        {"SKRIB past the pool's storage", single_key_text({15104, 0, 0, 2, 65535}), f1 + "SKRIB: ''\n", report_ran},
        {"kind 4", single_key_text({15104, 0, 0, 4, 0}), f1 + "\tUnknown.\n", report_ran},
        {"kind -1", single_key_text({15104, 0, 0, -1, 0}), f1 + "\tUnknown.\n", report_ran},
        {"kind 65537 is its low bits, 1", single_key_text({15104, 0, 0, 65537, 0, 7181, 0}),
         f1 + "Macro\n\t       Key: 'return'\n", report_ran},
        {"key 80640 is its low bits, f1", single_key_text({80640, 0, 0, 0, 10004}), f1 + "Function: 'help'\n",
         report_ran},
        {"empty file", "", "", file_unusable},
        {"four numbers", single_key_text({15104, 0, 0, 1}), "", file_unusable},
        {"text among the five", "15104 0 zero 1 0\n", "", file_unusable},
        {"byte 26 among the five", "15104 0 0\x1a 1 0\n", "", file_unusable},
    };
    expect_single_key_reports(rows);
}

TEST_F(Bindlist, OtherThanRegularSingleKeyFilesGetNoReportAndNoWait)
{
    // A folder has an error text of its own, distinct from the general "not a regular file" that
    // the device below receives.
    std::filesystem::create_directory(dir.file("folder.key"));
    expect_run({"-s", "folder.key"}, "Single Key Save of [folder.key]\n", file_unusable,
               failure_line("folder.key", "a folder, not a single-key file"));
    // A device that opens for reading and writing, even as an ordinary user.
    expect_run({"-s", NULL_DEVICE}, std::string("Single Key Save of [") + NULL_DEVICE + "]\n", file_unusable,
               failure_line(NULL_DEVICE, "not a regular file"));
}

// -s on a table is told from a single-key file that is cut short: a table
// begins with its version word, 310, which no list of numbers does.
TEST_F(Bindlist, SingleKeyFailuresSayWhetherTheFileIsATable)
{
    dir.write("t.set", key_set_bytes(one_binding_table()));
    // A table with no bindings is still recognised, so its version word is enough and no row is
    // needed.
    dir.write("empty.set", key_set_bytes(key_set_image{}));
    // Bytes 37 01 make version 311, which does not count as a table here. The first byte is also
    // the digit '7', but the byte after it ends the numbers, so the file fails for want of its
    // five.
    dir.write("other.set", key_set_bytes(one_binding_table()).replace(0, 2, "\x37\x01"));
    // The digit '6' is byte 0x36, the same as the first byte of version word 310. Only the second
    // byte, a line feed here and 01 in a table, separates the two, so a check of one byte would
    // give the wrong reason.
    dir.write("six.key", "6\n");
    struct row {
        const char* file;
        const char* why;
    };
    const std::vector<row> rows = {
        {"t.set", "not a single-key file (it holds a key set table)"},
        {"empty.set", "not a single-key file (it holds a key set table)"},
        {"other.set", "not a single-key file: its five leading numbers are missing"},
        {"six.key", "not a single-key file: its five leading numbers are missing"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        expect_run({"-s", r.file}, "Single Key Save of ["s + r.file + "]\n", file_unusable,
                   failure_line(r.file, r.why));
    }
}

// Files no editor writes: NUL bytes, and numbers of a million digits. A
// million-digit 1 followed by zeros is a multiple of 65536, so what follows
// it decides the word.
TEST_F(Bindlist, HostileSingleKeyFiles)
{
    const std::string f1 = "\n" + field("f1");
    // However long, an unbroken run of digits is one number, so the other four leading numbers are
    // missing and the file is unusable.
    const std::string million_digits(1 << 20, '9');
    // The result is 1048576 digits long whatever the tail, as the zeros fill what the leading 1
    // and the tail leave. huge("15104") must reduce to 15104, so digits have to wrap modulo 65536
    // as they are read; stopping at a largest value would give another key.
    const auto huge = [](const std::string& tail) {
        return "1" + std::string((1 << 20) - 1 - tail.size(), '0') + tail;
    };
    // The s suffix keeps the 0 bytes in these texts. Some literals are split after \0 because a
    // digit following it would join the escape: "\015" is a carriage return. A 0 byte ends the
    // reading of numbers: after the fifth it does no harm, while in "9\0" "7" the step is 9, a
    // tab, and the rest is ignored.
    const std::vector<single_key_case> rows = {
        {"NUL before the first number", "\0" "15104 0 0 0 10004\n"s, "", file_unusable},
        {"NUL among the five", "15104 0\0 0 0 10004\n"s, "", file_unusable},
        {"NUL right after the fifth", "15104 0 0 0 10004\0\0\0"s, f1 + "Function: 'help'\n", report_ran},
        {"NUL in the steps ends them", "15104 0 0 1 0 97 \0 98 0\n"s, f1 + "Macro\n\tKeystrokes: 'a'\n",
         report_ran},
        {"NUL inside a step number", "15104 0 0 1 0 9\0" "7 98 0\n"s, f1 + "Macro\n\tKeystrokes: '\t'\n",
         report_ran},
        {"1 MB of digits", million_digits, "", file_unusable},
        {"1 MB of digits, then a line end", million_digits + "\r\n", "", file_unusable},
        {"key and value of a million digits", huge("15104") + " 0 0 0\n" + huge("10004") + "\n",
         f1 + "Function: 'help'\n", report_ran},
        {"a step of a million digits, no final 0", "15104 0 0 1 0\n" + huge("97"),
         f1 + "Macro\n\tKeystrokes: 'a'\n", report_ran},
    };
    expect_single_key_reports(rows);
}

}  // namespace
