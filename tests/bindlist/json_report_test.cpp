// The built bindlist's JSON form: the document, its lossless strings, its failures, the schema, and generated tables decoded back against the listing.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "bindlist_run.h"
#include "hostile_file_name.h"
#include "json_document.h"

namespace {

using namespace std::string_literals;

// Shared fixture for the tests of the JSON form. A test writes a key file into dir, and
// document_of runs the tool on it, checks the run and parses the output. The test then compares
// the raw text, which fixes the layout, or the decoded values, which show that nothing was lost.
class JsonReport : public Bindlist {
protected:
    // Runs bindlist --json and reads what it wrote; a failed reading fails the test.
    json_value document_of(const std::vector<std::string>& args, std::string* printed = nullptr)
    {
        const program_result result = run_document(args);
        // The checks here are EXPECT, not ASSERT, because gtest's fatal assertions can only be
        // used in functions returning void. After a failure the method therefore carries on and
        // still returns a value.
        EXPECT_EQ(result.exit_status, report_ran);
        EXPECT_EQ(result.err, "");
        // Copied before the parse, so a caller gets the raw text even when it is not readable
        // JSON.
        if (printed != nullptr)
            *printed = result.printed;
        const json_reading reading = read_bindlist_json(result.printed);
        EXPECT_TRUE(reading.ok) << reading.error << "\n" << result.printed;
        return reading.value;
    }
};

TEST_F(JsonReport, EveryKindWithItsOwnMemberAndNoOther)
{
    key_set_image image;
    // The expected steps follow from these six words: 10018 becomes the function begin_line, the
    // three characters join into one keystrokes step "// ", 0x5000 becomes the key down_arrow, and
    // 0x0300, which has no name and no character, becomes empty keystrokes.
    const std::uint16_t macro = add_macro_steps(image, {10018, '/', '/', ' ', 0x5000, 0x0300});
    const std::uint16_t skrib = add_pool_text(image, "count_words");
    const std::uint16_t empty_macro = add_macro_steps(image, {});
    // Each row is three key codes, a kind and a value. Kind 0 covers two document kinds, told
    // apart by the value: 10004 gives the function help, 0x1E61 the character a. For kinds 1 and 2
    // the value is what add_macro_steps or add_pool_text returned, so those calls come first.
    image.bindings = {
        {0x3B00, 0, 0, 0, 10004},      // f1: help
        {0x1E61, 0, 0, 0, 0x1E61},     // a: types a
        {0x3C00, 0x1E61, 0, 1, macro}, // f2+a
        {0x3D00, 0, 0, 2, skrib},      // f3
        {0x3E00, 0, 0, 1, empty_macro},
        {0x3F00, 0, 0, 3, 7},          // kind 3 in a table is unknown
        {0x4000, 0, 0, 0xFFFF, 0},
    };
    dir.write("kinds.set", key_set_bytes(image));
    std::string printed;
    const json_value doc = document_of({"--json", "kinds.set"}, &printed);
    // The whole text is compared, so member order, spacing and line breaks are all fixed here.
    // Codes are written in decimal, 0x1E61 as 7777 and 0x3B00 as 15104, and the row for a comes
    // out before f1 although it was stored after it. The kind 0xFFFF must appear as 65535, not as
    // -1.
    EXPECT_EQ(printed,
              "{\n"
              "  \"file\": \"kinds.set\",\n"
              "  \"mode\": \"table\",\n"
              "  \"bindings\": [\n"
              "    {\"keys\": \"a\", \"codes\": [7777, 0, 0], \"kind\": \"character\", \"character\": \"a\"},\n"
              "    {\"keys\": \"f1\", \"codes\": [15104, 0, 0], \"kind\": \"function\", \"function\": \"help\"},\n"
              "    {\"keys\": \"f2+a\", \"codes\": [15360, 7777, 0], \"kind\": \"macro\", \"steps\": [\n"
              "      {\"function\": \"begin_line\"},\n"
              "      {\"keystrokes\": \"// \"},\n"
              "      {\"key\": \"down_arrow\"},\n"
              "      {\"keystrokes\": \"\"}\n"
              "    ]},\n"
              "    {\"keys\": \"f3\", \"codes\": [15616, 0, 0], \"kind\": \"skrib\", \"skrib\": \"count_words\"},\n"
              "    {\"keys\": \"f4\", \"codes\": [15872, 0, 0], \"kind\": \"macro\", \"steps\": []},\n"
              "    {\"keys\": \"f5\", \"codes\": [16128, 0, 0], \"kind\": \"unknown\", \"kind_code\": 3},\n"
              "    {\"keys\": \"f6\", \"codes\": [16384, 0, 0], \"kind\": \"unknown\", \"kind_code\": 65535}\n"
              "  ]\n"
              "}\n");
    EXPECT_EQ(doc.member("bindings")->items.size(), 7u);
}

TEST_F(JsonReport, EmptyTableAndSingleKeyFiles)
{
    // With no rows the array closes on its own line, as "[]", with no line break inside it.
    dir.write("empty.set", key_set_bytes({}));
    std::string printed;
    document_of({"--json", "empty.set"}, &printed);
    EXPECT_EQ(printed, "{\n  \"file\": \"empty.set\",\n  \"mode\": \"table\",\n  \"bindings\": []\n}\n");

    // The first five numbers are the three key codes, the kind and the value; the steps follow.
    // Kind 3 is a recorded macro here, though it is unknown in a table. Its 10004 is not read as
    // the function help but gives empty keystrokes, 0x1C0D is the key return, and the 0 ends the
    // list, so the x after it must not appear.
    dir.write("rec.key", single_key_text({0x3B00, 0, 0, 3, 0, 'a', 10004, 0x1C0D, 0, 'x'}));
    // Either case of the -s option, --json after the file name, and "--" before it must all give
    // the same document. Only the first list spells out its type: the loop deduces its element
    // type from that one, as a bare braced list has none to offer.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "-s", "rec.key"}, {"-S", "rec.key", "--json"}, {"--json", "-s", "--", "rec.key"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        document_of(args, &printed);
        EXPECT_EQ(printed, "{\n"
                           "  \"file\": \"rec.key\",\n"
                           "  \"mode\": \"single-key\",\n"
                           "  \"bindings\": [\n"
                           "    {\"keys\": \"f1\", \"codes\": [15104, 0, 0], \"kind\": \"recorded\", \"steps\": [\n"
                           "      {\"keystrokes\": \"a\"},\n"
                           "      {\"keystrokes\": \"\"},\n"
                           "      {\"key\": \"return\"}\n"
                           "    ]}\n"
                           "  ]\n"
                           "}\n");
    }
    // A single-key SKRIB binding has no pool to take its text from.
    dir.write("skrib.key", single_key_text({0x3B00, 0, 0, 2, 5}));
    document_of({"--json", "-s", "skrib.key"}, &printed);
    // The closing brace is part of the search, so the match proves that the empty text is present
    // and is the last member of the binding.
    EXPECT_NE(printed.find("\"kind\": \"skrib\", \"skrib\": \"\"}"), std::string::npos) << printed;
}

TEST_F(JsonReport, EveryByteComesBackAndOnlyPrintableAsciiIsWritten)
{
    // Byte 0 is left out of both the text and the steps. The fourth binding covers it instead, as
    // a character of value 0.
    std::string all_bytes;
    for (int byte = 1; byte < 256; ++byte)
        all_bytes += static_cast<char>(byte);
    key_set_image image;
    const std::uint16_t skrib = add_pool_text(image, all_bytes);
    std::vector<std::uint16_t> steps;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != 0xE0 && byte != 0x0A)  // words the step walk takes for keys
            steps.push_back(static_cast<std::uint16_t>(byte));
    const std::uint16_t macro = add_macro_steps(image, steps);
    image.bindings = {{0x3B00, 0, 0, 2, skrib}, {0x3C00, 0, 0, 1, macro}, {0x3D00, 0, 0, 0, 0x1B}, {0x3E00, 0, 0, 0, 0}};
    const hostile_file_name hostile = most_hostile_file_name();
    const std::string& name = hostile.name;
    // This form has to include its own quotation marks, because the search below expects it
    // directly after the "file" label.
    const std::string& escaped_name = hostile.as_json;
    dir.write(name, key_set_bytes(image));
    std::string printed;
    const json_value doc = document_of({"--json", name}, &printed);
    // Line feeds are let through because they lay out the document. A byte of 0x80 or more fails
    // whether char is signed, and so negative, or unsigned, and so above 0x7E. The cast to
    // unsigned char makes the message show such a byte as 128 to 255.
    for (const char c : printed)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_NE(printed.find("\"file\": " + escaped_name), std::string::npos) << printed;
    // The text holds a line feed, a tab and a slash, yet none of the short JSON escapes may be
    // used for them. In all_bytes the backslash is followed by "]", so an escaped backslash there
    // cannot be mistaken for one of these three.
    EXPECT_EQ(printed.find("\\n"), std::string::npos);
    EXPECT_EQ(printed.find("\\t"), std::string::npos);
    EXPECT_EQ(printed.find("\\/"), std::string::npos);
    EXPECT_EQ(doc.member("file")->text, name);
    const std::vector<json_value>& bindings = doc.member("bindings")->items;
    // Fatal, because the lines below index the bindings without a bounds check.
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(bindings[0].member("skrib")->text, all_bytes);
    std::string typed;
    for (const std::uint16_t word : steps)
        typed += static_cast<char>(word);
    // All 253 remaining byte values must join into a single keystrokes step; a split anywhere in
    // the run would give a second item.
    ASSERT_EQ(bindings[1].member("steps")->items.size(), 1u);
    EXPECT_EQ(bindings[1].member("steps")->items[0].member("keystrokes")->text, typed);
    EXPECT_EQ(bindings[2].member("character")->text, "\x1b");
    // The s suffix keeps the NUL as a string of length one. A plain "\0" literal would be compared
    // as a C string, and so as an empty one.
    EXPECT_EQ(bindings[3].member("character")->text, "\0"s);
}

// A single-key list longer than the longest a table can hold, in both forms.
TEST_F(JsonReport, SingleKeyListsOfAnyLengthAreWrittenWhole)
{
    // Key f1 with kind 1, an ordinary macro. Unlike in the recorded file above, 10004 is therefore
    // read as the function help.
    std::vector<long long> numbers = {0x3B00, 0, 0, 1, 0};
    std::string typed;
    for (int i = 0; i < 12000; ++i) {
        numbers.push_back('a' + i % 26);
        typed += static_cast<char>('a' + i % 26);
    }
    // The 12000 letters make one keystrokes step, while each of the 12000 function words that
    // follow makes a step of its own.
    std::string listed = "\tKeystrokes: '" + typed + "'\n";
    std::string steps = "\n      {\"keystrokes\": \"" + typed + "\"}";
    for (int i = 0; i < 12000; ++i) {
        numbers.push_back(10004);
        listed += "\t  Function: 'help'\n";
        steps += ",\n      {\"function\": \"help\"}";
    }
    // The 0 ends the step list and is not a step itself.
    numbers.push_back(0);
    dir.write("long.key", single_key_text(numbers));
    const program_result listing = run({"-s", "long.key"});
    EXPECT_EQ(listing.exit_status, report_ran);
    // EXPECT_TRUE on the comparison, so that a failure reports a length instead of printing two
    // texts of more than 200,000 bytes each. The JSON comparison below does the same.
    EXPECT_TRUE(listing.out == banner + "Single Key Save of [long.key]\n\n" + field("f1") + "Macro\n" + listed)
        << listing.out.size() << " bytes listed";
    std::string printed;
    document_of({"--json", "-s", "long.key"}, &printed);
    EXPECT_TRUE(printed == "{\n  \"file\": \"long.key\",\n  \"mode\": \"single-key\",\n  \"bindings\": [\n"
                           "    {\"keys\": \"f1\", \"codes\": [15104, 0, 0], \"kind\": \"macro\", \"steps\": [" +
                               steps + "\n    ]}\n  ]\n}\n")
        << printed.size() << " bytes printed";
}

// The document is the same whatever the locale, and at a terminal or not.
TEST_F(JsonReport, TheSameUnderEveryLocale)
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 2, add_pool_text(image, "\xe2\x80\x9b\xc3\xa9")}};
    dir.write("t.set", key_set_bytes(image));
    std::string first;
    for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8", "LC_ALL=de_DE.ISO-8859-1"}) {
        // The run is set up by hand, since this test has to pass its own environment. The working
        // directory must then be given too, because the file is named without a path.
        program_run how;
        how.args = {"--json", "t.set"};
        how.working_directory = dir.path().string();
        run_options options;
        options.environment = {locale};
        options.output_line_ends_plain = true;
        const program_result result = run_program(BINDLIST_PATH, how, options);
        EXPECT_EQ(result.exit_status, report_ran);
        // The output under the first locale becomes the reference for the others. If every run
        // printed nothing, the comparisons would all hold, but the search after the loop would
        // still fail.
        if (first.empty())
            first = result.printed;
        EXPECT_EQ(result.printed, first) << locale;
    }
    EXPECT_NE(first.find("\\u00E2\\u0080\\u009B\\u00C3\\u00A9"), std::string::npos) << first;
}

TEST_F(JsonReport, FailuresWriteNothingOnStandardOutputAndOneLine)
{
    key_set_image other = one_binding_table();
    // A different version and a binding index that is too large are separate reasons for refusal,
    // but both must end in the same "Incompatible Key file" message.
    other.version = 311;
    dir.write("other.set", key_set_bytes(other));
    key_set_image too_many = one_binding_table();
    too_many.last_binding = 500;
    dir.write("big.set", key_set_bytes(too_many));
    // Four numbers where five are needed. The next file has five fields, but its fourth is a word,
    // so only three numbers can be read; both get the same message.
    dir.write("short.key", single_key_text({15104, 0, 0, 0}));
    dir.write("words.key", "15104 0 0 zero 1\n");
    struct row {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<row> rows = {
        {{"--json", "missing.set"}, "bindlist: \"missing.set\": cannot be opened for reading\n"},
        {{"--json", "other.set"}, "bindlist: \"other.set\": Incompatible Key file\n"},
        {{"--json", "big.set"}, "bindlist: \"big.set\": Incompatible Key file\n"},
        {{"--json", "-s", "missing.key"}, "bindlist: \"missing.key\": cannot be opened for reading\n"},
        {{"--json", "-s", "short.key"},
         "bindlist: \"short.key\": not a single-key file: its five leading numbers are missing\n"},
        {{"--json", "-s", "words.key"},
         "bindlist: \"words.key\": not a single-key file: its five leading numbers are missing\n"},
        {{"--json", "-s", "."}, ""},  // a folder: refused, its words depend on the platform
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.args));
        const program_result result = run(r.args);
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.printed, "");
        // An empty err marks the row whose wording is not compared. Its exit status, empty
        // standard output and single line of error text are still checked.
        if (!r.err.empty()) {
            EXPECT_EQ(result.err, r.err);
        }
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// A schema check needs python3 and its jsonschema module. CI installs both;
// elsewhere the check is skipped when they are missing.
class JsonSchema : public JsonReport {
protected:
    // Status of the checker on documents expected valid or invalid: 0 when
    // every one is as expected, 77 when it cannot check.
    int check(const std::string& expected, const std::vector<std::string>& documents)
    {
        // python3 is an argument, not the program started: SCHEMA_CHECKER_PATH is launched and
        // receives it first, followed by the script, the schema, the expected verdict and the
        // document paths.
        std::vector<std::string> args = {"python3", std::string(PROJECT_SOURCE_PATH) + "/tests/bindlist/check_json_schema.py",
                                         std::string(PROJECT_SOURCE_PATH) + "/docs/bindlist.schema.json", expected};
        // Each document goes into a numbered file, doc0.json, doc1.json and so on, so its index in
        // the list can be told from the file name.
        for (std::size_t i = 0; i < documents.size(); ++i)
            args.push_back(dir.write("doc" + std::to_string(i) + ".json", documents[i]));
        program_run how;
        how.args = args;
        const program_result result = run_program(SCHEMA_CHECKER_PATH, how);
        EXPECT_EQ(result.signal, 0);
        // The status alone does not say which document was at fault, so the checker's own output
        // is passed on.
        if (result.exit_status != 0)
            std::cerr << result.out << result.err;
        return result.exit_status;
    }

    // python3 is a program of the POSIX host, which a Windows test program
    // cannot start; the POSIX build checks the very same documents.
    static bool schema_checker_runs() { return std::string(SCHEMA_CHECKER_PATH) != ""; }

    void skip_unless_checked(int status)
    {
        if (status == 77 && std::getenv("CI") == nullptr)
            GTEST_SKIP() << "python3 with jsonschema is not installed";
    }
};

// One of every kind, a recorded macro, an empty table and hostile bytes.
std::vector<std::vector<std::string>> write_sample_files(const temp_dir& dir)
{
    // The returned argument lists name the files written here, so the two must be changed
    // together. The names have no path and rely on the tool being run inside dir.
    key_set_image image;
    image.bindings = {
        {0x3B00, 0, 0, 0, 10004},
        {0x1E61, 0, 0, 0, 0x1E61},
        {0x3C00, 0x1E61, 0x1E62, 1, add_macro_steps(image, {10018, 0x1B, 0xFF, 0x5000, 0x0300})},
        {0x3D00, 0, 0, 2, add_pool_text(image, "\x1b[2J\xc2\x9b")},
        {0x3E00, 0, 0, 7, 0},
    };
    dir.write("all.set", key_set_bytes(image));
    dir.write("empty.set", key_set_bytes({}));
    dir.write("rec.key", single_key_text({0x3B00, 0, 0, 3, 0, 'a', 10004, 0}));
    dir.write("unknown.key", single_key_text({0x3B00, 0, 0, 9, 0}));
    return {{"--json", "all.set"}, {"--json", "empty.set"}, {"--json", "-s", "rec.key"}, {"--json", "-s", "unknown.key"}};
}

TEST_F(JsonSchema, AcceptsTheToolsDocuments)
{
    std::vector<std::string> documents;
    // The documents are produced before asking whether the checker can run, so a platform without
    // it still tests that the tool accepts all the sample files.
    for (const std::vector<std::string>& args : write_sample_files(dir)) {
        const program_result result = run_document(args);
        ASSERT_EQ(result.exit_status, report_ran);
        documents.push_back(result.printed);
    }
    if (!schema_checker_runs())
        GTEST_SKIP() << "the schema is checked by the POSIX build, with python3";
    const int status = check("valid", documents);
    skip_unless_checked(status);
    EXPECT_EQ(status, 0);
}

TEST_F(JsonSchema, RejectsWhatTheToolNeverWrites)
{
    // head, codes and tail are valid parts shared by the entries whose defect lies inside a
    // binding. Defects of the outer object are written out in full.
    const std::string head = "{\"file\": \"t.set\", \"mode\": \"table\", \"bindings\": [";
    const std::string tail = "]}\n";
    const std::string codes = "\"codes\": [1, 2, 3]";
    // Each entry should differ from a valid document in one respect only, since a second defect
    // would hide whether the first is caught. Some are wrong only in context: "recorded" has the
    // right shape but may not occur in table mode, and a single-key document may not have an empty
    // list.
    const std::vector<std::string> bad = {
        "{\"file\": \"t.set\", \"mode\": \"tables\", \"bindings\": []}",
        "{\"file\": \"t.set\", \"bindings\": []}",
        "{\"mode\": \"table\", \"bindings\": []}",
        "{\"file\": \"t.set\", \"mode\": \"table\", \"bindings\": [], \"more\": 1}",
        "{\"file\": \"t.set\", \"mode\": \"single-key\", \"bindings\": []}",
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"macros\", \"steps\": []}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"recorded\", \"steps\": []}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"function\"}" + tail,
        head + "{\"keys\": \"a\", \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{" + codes + ", \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": \"a\", \"codes\": [-1, 0, 0], \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": \"a\", \"codes\": [65536, 0, 0], \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": \"a\", \"codes\": [1, 0], \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": \"a\", \"codes\": [1.5, 0, 0], \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": 7, " + codes + ", \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": \"\\u0100\", " + codes + ", \"kind\": \"function\", \"function\": \"help\"}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"macro\", \"steps\": [{}]}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"macro\", \"steps\": [{\"key\": \"f1\", \"function\": \"help\"}]}" +
            tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"macro\", \"steps\": [{\"keys\": \"f1\"}]}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"function\", \"function\": \"help\", \"skrib\": \"x\"}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"skrib\", \"skrib\": \"x\", \"steps\": []}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"character\", \"character\": \"ab\"}" + tail,
        head + "{\"keys\": \"a\", " + codes + ", \"kind\": \"unknown\", \"kind_code\": 3, \"function\": \"help\"}" + tail,
    };
    if (!schema_checker_runs())
        GTEST_SKIP() << "the schema is checked by the POSIX build, with python3";
    // With "invalid" the status is 0 only if every document is refused, so one that the schema
    // accepts fails the test.
    const int status = check("invalid", bad);
    skip_unless_checked(status);
    EXPECT_EQ(status, 0);
}

// The listing a document stands for, drawn from the decoded document alone.
std::string listing_of(const json_value& doc)
{
    std::string listing;
    // The bindings are taken in document order, so comparing the result with the real listing
    // checks the order of the rows as well.
    for (const json_value& b : doc.member("bindings")->items) {
        listing += field(b.member("keys")->text);
        const std::string kind = b.member("kind")->text;
        if (kind == "function") {
            listing += "Function: '" + b.member("function")->text + "'\n";
        } else if (kind == "character") {
            listing += "Key: '" + b.member("character")->text + "'\n";
        } else if (kind == "skrib") {
            listing += "SKRIB: '" + b.member("skrib")->text + "'\n";
        } else if (kind == "unknown") {
            // The listing does not show the kind's number, so kind_code is not used here.
            listing += "\tUnknown.\n";
        } else {
            listing += "Macro\n";
            for (const json_value& step : b.member("steps")->items) {
                EXPECT_EQ(step.member_names.size(), 1u);
                // The step's only member name says what sort of step it is. at() throws on a step
                // without members, where plain indexing would read past the end.
                const std::string& what = step.member_names.at(0);
                const json_value& value = step.member_values.at(0);
                // The labels are padded so that their colons line up, each after 15 characters.
                // This is the layout for tables; the single-key listing starts its step lines with
                // a tab, so this function does not suit single-key documents.
                const char* label = what == "function" ? "       Function: " : what == "key" ? "            Key: " : "     Keystrokes: ";
                // The parentheses make a std::string first. Without them two character pointers
                // would be added, which does not compile.
                listing += label + ("'" + value.text + "'\n");
            }
        }
    }
    return listing;
}

// Generated tables, whose words are mostly meaningful and sometimes anything.
TEST_F(JsonReport, GeneratedTablesDecodeBackToTheirListing)
{
    // The fixed seed gives the same tables in every run, so a failing table number can be
    // reproduced. The standard fixes the output of mt19937 but not that of its distributions,
    // which is why pick takes a remainder.
    std::mt19937 random(20261231);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Draws a word from 10000 to 10240, one of ten key codes from 0x3B00 to 0x4400 in steps of
    // 0x100, or a single byte. Cases 3 and 4 both fall to the default, so two words in five are
    // any 16-bit value.
    const auto word = [&]() -> std::uint16_t {
        switch (pick(5)) {
        case 0:
            return static_cast<std::uint16_t>(10000 + pick(241));
        case 1:
            return static_cast<std::uint16_t>(0x3B00 + pick(10) * 0x100);
        case 2:
            return static_cast<std::uint16_t>(pick(256));
        default:
            return static_cast<std::uint16_t>(random());
        }
    };
    for (int table = 0; table < 40; ++table) {
        SCOPED_TRACE(table);
        key_set_image image;
        // From 0 to 59 rows, so an empty table can occur too.
        const int rows = pick(60);
        for (int row = 0; row < rows; ++row) {
            // One row in eight gets any 16-bit kind; the others get 0 to 3, where 3 is unknown in
            // a table.
            const std::uint16_t kind = static_cast<std::uint16_t>(pick(8) == 0 ? random() : pick(4));
            std::uint16_t value = word();
            // For a macro or a text the value drawn above is replaced, because it has to refer to
            // data that was really added to the image.
            if (kind == 1) {
                std::vector<std::uint16_t> steps(static_cast<std::size_t>(pick(12)));
                for (std::uint16_t& step : steps)
                    step = pick(3) == 0 ? static_cast<std::uint16_t>(pick(256)) : word();
                value = add_macro_steps(image, steps);
            } else if (kind == 2) {
                // The text has 0 to 19 bytes, each from 1 to 255, so it may be empty but never has
                // a zero byte inside it.
                std::string text(static_cast<std::size_t>(pick(20)), '\0');
                for (char& c : text)
                    c = static_cast<char>(1 + pick(255));
                value = add_pool_text(image, text);
            }
            // Half the rows have no second key and two in three no third. The draws are
            // independent, so a third key can follow an empty second one. A braced list is
            // evaluated from left to right, which keeps the sequence of random draws the same with
            // every compiler.
            image.bindings.push_back({word(), pick(2) ? word() : std::uint16_t{0}, pick(3) ? std::uint16_t{0} : word(),
                                      kind, value});
        }
        dir.write("gen.set", key_set_bytes(image));
        const program_result listed = run({"gen.set"});
        ASSERT_EQ(listed.exit_status, report_ran);
        // The listing's line ends, CR LF on Windows, made plain as the document's are.
        std::string printed;
        const json_value doc = document_of({"--json", "gen.set"}, &printed);
        // document_of only records a failure, so the test stops here rather than take apart a
        // document that could not be read. A mismatch found in an earlier table also ends the test
        // here.
        if (HasFailure())
            return;
        EXPECT_EQ(banner + "Table Info of [gen.set]\n" + listing_of(doc), listed.out);
        // The codes are the rows' own, every row once.
        std::vector<std::array<long long, 3>> stored, decoded;
        // Both lists are sorted before they are compared, because the document need not keep the
        // order of the stored rows. Rows with equal codes stay in the lists as often as they
        // occur, so a lost or doubled row still shows.
        for (const set_binding& b : image.bindings)
            stored.push_back({b.key1, b.key2, b.key3});
        for (const json_value& b : doc.member("bindings")->items)
            decoded.push_back({b.member("codes")->items.at(0).number, b.member("codes")->items.at(1).number,
                               b.member("codes")->items.at(2).number});
        std::sort(stored.begin(), stored.end());
        std::sort(decoded.begin(), decoded.end());
        EXPECT_EQ(decoded, stored);
    }
}

}  // namespace
