// The manual pages against the programs: every message they quote as printed, the footers, and the code tables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "function_names.h"
#include "key_names.h"
#include "key_set_writer.h"
#include "page_text.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

const std::string source_pages = std::string(PROJECT_SOURCE_PATH) + "/man/";

bool have_mandoc()
{
    return std::string(MANDOC_PATH) != "";
}

// The whole messages in what the programs printed: the text between line
// ends and tabs, without the blanks around it.
void add_messages(const std::string& output, std::set<std::string>& messages)
{
    std::size_t start = 0;
    while (start <= output.size()) {
        std::size_t end = output.find_first_of("\n\t", start);
        if (end == std::string::npos)
            end = output.size();
        const std::string piece = output.substr(start, end - start);
        const std::size_t first = piece.find_first_not_of(' ');
        if (first != std::string::npos)
            messages.insert(piece.substr(first, piece.find_last_not_of(' ') - first + 1));
        start = end + 1;
    }
}

// Runs the programs so that they print every message the pages quote that a
// run can provoke, with the files named as the pages name them.
std::set<std::string> printed_messages(const temp_dir& dir)
{
    std::set<std::string> messages;
    auto run = [&](const char* program, std::vector<std::string> args, std::string input = "",
                   long max_file_size = -1, output_target output = output_target::captured,
                   const std::string& folder = "") {
        run_options options;
        options.standard_output = output;
        const std::string where = folder.empty() ? dir.path().string() : dir.file(folder);
        const program_result result =
            run_program(program, {std::move(args), std::move(input), where, max_file_size}, options);
        EXPECT_EQ(result.signal, 0);
        add_messages(result.out, messages);
        add_messages(result.err, messages);
    };
    const std::string sample_executable = std::string(PROJECT_SOURCE_PATH) + "/examples/tq.exe";

    dir.write("table", "no");
    run(BINDLIST_PATH, {"table"});
    run(BINDLIST_PATH, {"-s", "single-key-file"});
    key_set_image of_unknown_kind;
    of_unknown_kind.bindings = {{0x3B00, 0, 0, 7, 0}};
    dir.write("unknown.set", key_set_bytes(of_unknown_kind));
    run(BINDLIST_PATH, {"unknown.set"});
    run(BINDLIST_PATH, {"unknown.set"}, "", -1, output_target::dev_full);
    run(BINDLIST_PATH, {"--version"});
    EXPECT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    run(BINDLIST_PATH, {"-s", "fifo"});

    run(OPTCTL_PATH, {"executable"});
    run(OPTCTL_PATH, {"fifo"});
    run(OPTCTL_PATH, {"--version"});
    // A value prompt left empty, then a save that the file size limit makes fail.
    std::filesystem::copy_file(sample_executable, dir.file("executable"));
    run(OPTCTL_PATH, {"executable"}, "a\n\r", 1);
    run(OPTCTL_PATH, {"executable"}, "", -1, output_target::dev_full);
    run(OPTCTL_PATH, {"--get", "executable"});
    run(OPTCTL_PATH, {"--get", "skrib_functions", "executable"});
    run(OPTCTL_PATH, {"--set", "bucket_size=4097", "executable"});
    // The examples of the scripted forms name the executable tq.exe.
    std::filesystem::create_directory(dir.file("sample"));
    std::filesystem::copy_file(sample_executable, dir.file("sample/tq.exe"));
    run(OPTCTL_PATH, {"--set", "bucket_size=8192", "tq.exe"}, "", 1, output_target::captured, "sample");
    std::filesystem::create_directory(dir.file("blockless"));
    dir.write("blockless/tq.exe", std::string(60000, '\0'));
    run(OPTCTL_PATH, {"--get", "tq.exe"}, "", -1, output_target::captured, "blockless");

    // The failures that the pages give as examples, each with its cause.
    run(BINDLIST_PATH, {"--colour", "t.set"});
    run(BINDLIST_PATH, {"nosuch.set"});
    std::filesystem::create_directory(dir.file("failures"));
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_PATH) + "/examples/macro.key", dir.file("failures/macro.key"));
    std::filesystem::permissions(dir.file("failures/macro.key"), std::filesystem::perms::owner_read);
    run(BINDLIST_PATH, {"-s", "macro.key"}, "", -1, output_target::captured, "failures");
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_PATH) + "/examples/sample.set", dir.file("failures/sample.set"));
    run(BINDLIST_PATH, {"-s", "sample.set"}, "", -1, output_target::captured, "failures");
    dir.write("failures/tq.exe", "MZ");
    run(OPTCTL_PATH, {"--get", "tq.exe"}, "", -1, output_target::captured, "failures");
    run(OPTCTL_PATH, {"--bogus", "tq.exe"}, "", -1, output_target::captured, "failures");

    run(BINDSET_PATH, {"--version"});
    // The loop of bindset(1)'s examples: f7 changed, the change shown and listed.
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_PATH) + "/examples/sample.set", dir.file("sample.set"));
    run(BINDSET_PATH, {"decompile", "sample.set"});
    program_run decompile;
    decompile.args = {"decompile", dir.file("sample.set")};
    const program_result decompiled = run_program(BINDSET_PATH, decompile);
    std::string changed = decompiled.out;
    const std::size_t f7 = changed.find("\nbind f7 function again\n");
    if (f7 != std::string::npos)
        changed.replace(f7, 24, "\nbind f7 function search\n");
    dir.write("changed.keys", changed);
    run(BINDSET_PATH, {"compile", "-o", "changed.set", "changed.keys"});
    run(BINDSET_PATH, {"diff", "sample.set", "changed.set"});
    run(BINDLIST_PATH, {"changed.set"});
    // A table cut short inside its counts: its first binding row, of the five it counts.
    key_set_image cut_short;
    cut_short.bindings = std::vector<set_binding>(5, {0x3B00, 0, 0, 0, 10004});
    dir.write("cut.set", key_set_bytes(cut_short).substr(0, 104));
    run(BINDSET_PATH, {"decompile", "cut.set"});
    dir.write("misspelt.keys", "tarvo-keyset 1\nbind f1 function hlep\n");
    run(BINDSET_PATH, {"check", "misspelt.keys"});
    // The errors and warnings that tarvo-keyset(5) shows, from its own examples.
    for (const literal_display& display : literal_displays(source_page_path("man5/tarvo-keyset.5"))) {
        if (display.lines.empty() || display.lines[0].rfind("tarvo-", 0) != 0)
            continue;
        std::string source;
        for (const std::string& line : display.lines)
            source += line + "\n";
        dir.write("keys.txt", source);
        if (display.lines[0] == "tarvo-single-key 1")
            run(BINDSET_PATH, {"check", "-s", "keys.txt"});
        else
            run(BINDSET_PATH, {"check", "keys.txt"});
    }
    return messages;
}

// What a page shows a command of its examples print is a message, and so is
// a quote that begins with a program's name and a colon (all they say on
// standard error) or with its version line; optctl's menu says
// "Unable to ..." on standard output.
bool is_message(const page_quote& quote)
{
    if (quote.form == quote_form::double_quotes || quote.printed_by_command)
        return true;  // the pages put only messages in double quotes
    const std::string& text = quote.quoted.text;
    for (const char* tool : {"bindlist", "optctl", "bindset"}) {
        const std::string name = tool;
        if (text.rfind(name + ":", 0) == 0 || text.rfind(name + " (Tarvo tools)", 0) == 0)
            return true;
    }
    return text.rfind("Unable to ", 0) == 0;
}

// The words that stand for what a message holds in their place, wherever a
// page writes them in capitals: a file's name, a place in it, a version.
const std::regex placeholder_word(R"(\b(NAME|FILE|LINE|COL|MESSAGE|OUTPUT|SOURCE|X\.Y\.Z|N)\b|\u2026|\.\.\.)");

// The parts of a quote that a message must hold as they are; between two
// parts stands a placeholder: the page's underlined arguments (Ar file) or a
// placeholder word.
std::vector<std::string> fixed_parts(const marked_text& quote)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < quote.text.size(); ++i) {
        if (!quote.underlined[i])
            parts.back() += quote.text[i];
        else if (i == 0 || !quote.underlined[i - 1])
            parts.emplace_back();
    }
    std::vector<std::string> split;
    for (const std::string& part : parts) {
        std::size_t at = 0;
        for (std::sregex_iterator word(part.begin(), part.end(), placeholder_word), end; word != end; ++word) {
            split.push_back(part.substr(at, static_cast<std::size_t>(word->position()) - at));
            at = static_cast<std::size_t>(word->position() + word->length());
        }
        split.push_back(part.substr(at));
    }
    return split;
}

std::string regex_escaped(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// A message matches a quote when it holds the quote's fixed parts in order,
// with a text of its own, not empty, where each placeholder stands.
bool printed_whole(const marked_text& quote, const std::set<std::string>& messages)
{
    const std::vector<std::string> parts = fixed_parts(quote);
    std::string pattern;
    for (std::size_t i = 0; i < parts.size(); ++i)
        pattern += (i == 0 ? "" : ".+") + regex_escaped(parts[i]);
    const std::regex whole(pattern);
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return std::regex_match(message, whole); });
}

// The string literals of a program's sources, adjacent ones joined as the
// compiler joins them, with the blanks, colons and line ends around them
// taken off: the pieces its messages are made of.
std::set<std::string> literal_pieces(const std::vector<std::string>& folders)
{
    std::set<std::string> pieces;
    for (const std::string& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_SOURCE_PATH) + "/" + folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            const std::string code = read_file(entry.path().string());
            std::string literal;
            bool joining = false;
            for (std::size_t i = 0; i < code.size(); ++i) {
                if (code.compare(i, 2, "//") == 0) {
                    i = code.find('\n', i);
                    if (i == std::string::npos)
                        break;
                } else if (code[i] == '\'') {
                    i += code[i + 1] == '\\' ? 3 : 2;
                } else if (code[i] == '"') {
                    for (++i; i < code.size() && code[i] != '"'; ++i) {
                        if (code[i] == '\\' && i + 1 < code.size()) {
                            ++i;
                            literal += code[i] == 'n' ? '\n' : code[i] == 't' ? '\t' : code[i];
                        } else {
                            literal += code[i];
                        }
                    }
                    joining = true;
                    continue;
                }
                if (joining && (code[i] == ' ' || code[i] == '\n'))
                    continue;
                if (joining) {
                    const std::size_t first = literal.find_first_not_of(": \n");
                    if (first != std::string::npos)
                        pieces.insert(literal.substr(first, literal.find_last_not_of(": \n") - first + 1));
                    literal.clear();
                    joining = false;
                }
            }
        }
    }
    return pieces;
}

// What a failing system or another program racing it makes a program say,
// and no run of this test provokes (a terminal that fails, a block written
// over during a save): its parts, between the placeholders and the colons,
// must each be one of the program's literal pieces or the system's text for
// an errno.
bool built_from_its_pieces(const marked_text& quote, const std::set<std::string>& pieces)
{
    const std::string& text = quote.text;
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos || text.find(' ') < colon)
        return false;  // only a program's "NAME: ..." lines are made of pieces
    marked_text rest{text.substr(colon + 2),
                     std::vector<bool>(quote.underlined.begin() + static_cast<std::ptrdiff_t>(colon + 2),
                                       quote.underlined.end())};
    bool any = false;
    for (const std::string& part : fixed_parts(rest)) {
        std::size_t at = 0;
        for (std::size_t end; at <= part.size(); at = end + 2) {
            end = std::min(part.find(": ", at), part.size());
            std::string piece = part.substr(at, end - at);
            const std::size_t first = piece.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
            bool system_text = false;
            for (int error = 1; error < 200; ++error)
                system_text = system_text || piece == std::strerror(error);
            if (!system_text && pieces.count(piece) == 0)
                return false;
            any = true;
        }
    }
    return any;
}

std::string page_of_tool(const std::string& text)
{
    for (const char* tool : {"bindlist", "optctl", "bindset"})
        if (text.rfind(tool, 0) == 0)
            return tool;
    return "";
}

class EveryPage : public testing::TestWithParam<std::string> {};

// Each message a page quotes, in double or single quotes or on a line of a
// literal display, is one that the programs print: whole, with a text of
// their own where the page names a placeholder.
TEST_P(EveryPage, QuotesEveryMessageAsTheProgramsPrintIt)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to render the pages";
    static temp_dir dir;
    static const std::set<std::string> messages = printed_messages(dir);
    static const std::map<std::string, std::set<std::string>> pieces = {
        {"bindlist", literal_pieces({"bindlist", "keyset", "common"})},
        {"optctl", literal_pieces({"optctl", "common"})},
        {"bindset", literal_pieces({"bindset", "keyset", "common"})},
    };
    const std::vector<page_quote> quotes = page_quotes(source_page_path(GetParam()));
    for (const page_quote& quote : quotes) {
        if (!is_message(quote))
            continue;
        const std::string tool = page_of_tool(quote.quoted.text);
        const bool matched = printed_whole(quote.quoted, messages) ||
                             (!tool.empty() && built_from_its_pieces(quote.quoted, pieces.at(tool)));
        EXPECT_TRUE(matched) << "quoted in " << quote.section << ", but never printed whole: " << quote.quoted.text;
    }
}

TEST_P(EveryPage, IsCleanForMandocsLintAsWrittenAndAsInstalled)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to lint the pages";
    program_run source;
    source.args = {"-Tlint", "-Wwarning", source_page_path(GetParam())};
    const program_result of_source = run_program(MANDOC_PATH, source);
    EXPECT_EQ(of_source.exit_status, 0);
    EXPECT_EQ(of_source.out + of_source.err, "");
    // mandoc lints only plain text: the installed page is unpacked first.
    program_run installed;
    installed.args = {"-c", "gzip -dc \"$1\" | \"$2\" -Tlint -Wwarning", "lint",
                      std::string(INSTALLED_PAGES_PATH) + "/" + GetParam() + ".gz", MANDOC_PATH};
    const program_result of_installed = run_program(BASH_PATH, installed);
    EXPECT_EQ(of_installed.exit_status, 0);
    EXPECT_EQ(of_installed.out + of_installed.err, "");
}

TEST_P(EveryPage, IsInstalledWithTheToolsAndTheirVersionInTheFooter)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to render the pages";
    const std::string installed = std::string(INSTALLED_PAGES_PATH) + "/" + GetParam() + ".gz";
    ASSERT_TRUE(std::filesystem::exists(installed)) << "man/CMakeLists.txt should install " << GetParam();
    const std::vector<marked_text> lines = rendered_lines(installed);
    std::string footer;
    for (const marked_text& line : lines)
        if (!line.text.empty())
            footer = line.text;
    EXPECT_EQ(footer.rfind("Tarvo tools " TOOLS_VERSION " ", 0), 0u) << footer;
}

INSTANTIATE_TEST_SUITE_P(ManualPages, EveryPage, testing::ValuesIn(manual_pages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// The two tables of tarvo-files(5), read from the page's source: the rows
// of the key codes hold name and code pairs, those of the function codes
// code and name pairs.
struct page_codes {
    std::map<std::string, unsigned> keys;
    std::map<std::string, unsigned> functions;
};

page_codes codes_in_file_formats_page()
{
    std::ifstream page(source_pages + "man5/tarvo-files.5");
    page_codes codes;
    std::map<std::string, unsigned>* table = nullptr;
    std::string line;
    while (std::getline(page, line)) {
        if (line.rfind(".Ss ", 0) == 0 || line.rfind(".Sh ", 0) == 0)
            table = line == ".Ss Key codes" ? &codes.keys : line == ".Ss Function codes" ? &codes.functions : nullptr;
        if (table == nullptr || line.rfind(".It ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::string rest = line.substr(4) + " Ta ";
        for (std::size_t end; (end = rest.find(" Ta ")) != std::string::npos; rest.erase(0, end + 4))
            cells.push_back(rest.substr(0, end));
        for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
            std::string name = table == &codes.keys ? cells[i] : cells[i + 1];
            const std::string code = table == &codes.keys ? cells[i + 1] : cells[i];
            if (name == "\\&")
                continue;  // the empty cells that fill the last row
            name.erase(0, name.rfind("Li ", 0) == 0 ? 3 : 0);
            name.erase(0, name.rfind("\\&", 0) == 0 ? 2 : 0);
            (*table)[name] = static_cast<unsigned>(std::stoul(code, nullptr, 0));
        }
    }
    return codes;
}

TEST(ManualPages, FileFormatsPageListsEveryKeyAndFunctionCodeAsTheProgramKnowsThem)
{
    std::map<std::string, unsigned> keys, functions;
    for (int row = 0; row < key_name_count; ++row)
        keys[key_names[row].name] = key_names[row].code;
    for (int row = 0; row < function_name_count; ++row)
        functions[function_names[row].name] = function_names[row].code;
    const page_codes page = codes_in_file_formats_page();
    EXPECT_EQ(page.keys, keys);
    EXPECT_EQ(page.functions, functions);
}

}  // namespace
