// The manual pages against the programs: every message they quote as printed, the footers, and the code tables.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "function_names.h"
#include "key_names.h"
#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

const std::string source_pages = std::string(PROJECT_SOURCE_PATH) + "/man/";

bool have_mandoc()
{
    return std::string(MANDOC_PATH) != "";
}

// The page as mandoc lays it out in plain text, without the overstriking
// that marks bold and underlined words.
std::string render(const std::string& page)
{
    program_run how;
    how.args = {"-Tascii", page};
    const program_result result = run_program(MANDOC_PATH, how);
    EXPECT_EQ(result.exit_status, 0) << page << ": " << result.err;
    std::string plain;
    for (std::size_t i = 0; i < result.out.size(); ++i) {
        if (i + 1 < result.out.size() && result.out[i + 1] == '\b')
            ++i;
        else
            plain += result.out[i];
    }
    return plain;
}

// Every text the page puts in double quotes, with the line breaks and
// runs of blanks of the layout made single blanks.
std::vector<std::string> quoted_texts(const std::string& rendered)
{
    std::string flowing;
    for (const char c : rendered) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank)
            flowing += c;
        else if (!flowing.empty() && flowing.back() != ' ')
            flowing += ' ';
    }
    std::vector<std::string> quotes;
    for (std::size_t open = flowing.find('"'); open != std::string::npos;) {
        const std::size_t close = flowing.find('"', open + 1);
        if (close == std::string::npos) {
            ADD_FAILURE() << "a quote without its end: " << flowing.substr(open, 60);
            break;
        }
        quotes.push_back(flowing.substr(open + 1, close - open - 1));
        open = flowing.find('"', close + 1);
    }
    return quotes;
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

// Runs both programs so that they print every message the pages quote, with
// the files named as the pages name them.
std::set<std::string> printed_messages(const temp_dir& dir)
{
    std::set<std::string> messages;
    auto run = [&](const char* program, std::vector<std::string> args, std::string input = "",
                   long max_file_size = -1, output_target output = output_target::captured) {
        run_options options;
        options.standard_output = output;
        const program_result result =
            run_program(program, {std::move(args), std::move(input), dir.path().string(), max_file_size}, options);
        EXPECT_EQ(result.signal, 0);
        add_messages(result.out, messages);
        add_messages(result.err, messages);
    };

    dir.write("table", "no");
    run(BINDLIST_PATH, {"table"});
    run(BINDLIST_PATH, {"-s", "single-key-file"});
    key_set_image of_unknown_kind;
    of_unknown_kind.bindings = {{0x3B00, 0, 0, 7, 0}};
    dir.write("unknown.set", key_set_bytes(of_unknown_kind));
    run(BINDLIST_PATH, {"unknown.set"});
    run(BINDLIST_PATH, {"unknown.set"}, "", -1, output_target::dev_full);

    run(OPTCTL_PATH, {"executable"});
    // A value prompt left empty, then a save that the file size limit makes fail.
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_PATH) + "/examples/tq.exe", dir.file("executable"));
    run(OPTCTL_PATH, {"executable"}, "a\n\r", 1);
    return messages;
}

TEST(ManualPages, QuoteEveryMessageAsTheProgramsPrintIt)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to render the pages";
    temp_dir dir;
    const std::set<std::string> messages = printed_messages(dir);
    for (const char* page : {"man1/bindlist.1", "man1/optctl.1", "man5/tarvo-files.5"}) {
        SCOPED_TRACE(page);
        const std::vector<std::string> quotes = quoted_texts(render(source_pages + page));
        EXPECT_FALSE(quotes.empty()) << "the page should quote the messages it describes";
        for (const std::string& quote : quotes)
            EXPECT_EQ(messages.count(quote), 1u) << "quoted, but never printed whole: \"" << quote << "\"";
    }
}

TEST(ManualPages, InstalledPagesNameTheToolsAndTheirVersionInTheFooter)
{
    if (!have_mandoc())
        GTEST_SKIP() << "mandoc is needed to render the pages";
    for (const char* page : {"man1/bindlist.1.gz", "man1/optctl.1.gz", "man5/tarvo-files.5.gz"}) {
        SCOPED_TRACE(page);
        std::istringstream lines(render(std::string(INSTALLED_PAGES_PATH) + "/" + page));
        std::string line, footer;
        while (std::getline(lines, line))
            if (!line.empty())
                footer = line;
        EXPECT_EQ(footer.rfind("Tarvo tools " TOOLS_VERSION " ", 0), 0u) << footer;
    }
}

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
