// bindlist --html: the keyboard map page of a table or a single-key file, its caps, titles and table, hostile texts shown as text, and its failures.
#include <string>
#include <vector>

#include "bindlist_html_test.h"
#include "bindlist_run.h"
#include "read_only.h"

namespace {

constexpr const char* dash = " \xE2\x80\x94 ";

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A table of every kind, with sequences that start on the same key.
key_set_image table_of_every_kind()
{
    key_set_image image;
    const std::uint16_t macro = add_macro_steps(image, {'a', 'b', 0x1C0D, 10042});
    const std::uint16_t skrib = add_pool_text(image, "sort_lines");
    image.bindings = {
        {0x3B00, 0, 0, 0, 10004},       // f1: help
        {0x3B00, 0x1E61, 0, 0, 10002},  // f1+a: edit_file
        {0x1E00, 0, 0, 1, macro},       // #a
        {0x1F13, 0, 0, 2, skrib},       // @s
        {0x1E41, 0, 0, 0, 'x'},         // A types x
        {0x5E00, 0, 0, 7, 0},           // @f1, a kind unknown
        {0x3C00, 0, 0, 0, 10010},       // f2: switch_file
    };
    return image;
}

TEST_F(Bindlist, HtmlPageOfATableDrawsEveryBindingOnItsCapAndListsIt)
{
    dir.write("all.set", key_set_bytes(table_of_every_kind()));
    const program_result result = run_document({"--html", "all.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    EXPECT_EQ(result.err, "");
    const std::string& page = result.out;
    expect_safe_page(page);
    EXPECT_TRUE(holds(page, "<title>Key bindings of all.set</title>"));

    // Each cap names every binding that starts there, and has its kind's colour.
    struct cap_case {
        std::string key;
        std::string look;
        std::vector<std::string> titles;
        std::string text;  // what its own binding does, on the cap below its label, in lines
    };
    const std::vector<cap_case> caps = {
        {"f1", "cap bound function",
         {std::string("f1") + dash + "Function 'help'", std::string("f1+a") + dash + "Function 'edit_file'"},
         "help"},
        // A macro shows its first step.
        {"#a", "cap bound macro", {std::string("#a") + dash + "Macro, 3 steps"}, "&#39;ab&#39;"},
        {"@s", "cap bound skrib", {std::string("@s") + dash + "SKRIB 'sort_lines'"}, "sort_ lines"},
        {"A", "cap bound character", {std::string("A") + dash + "Character 'x'"}, "x"},
        {"@f1", "cap bound unknown", {std::string("@f1") + dash + "Unknown, kind word 7"}, "kind 7"},
        // Wrapped after its underscore, never cut.
        {"f2", "cap bound function", {std::string("f2") + dash + "Function 'switch_file'"}, "switch_ file"},
    };
    for (const cap_case& c : caps) {
        SCOPED_TRACE(c.key);
        const std::vector<std::string> found = caps_with_key(page, c.key);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].rfind("<g class=\"" + c.look + "\"", 0), 0u) << found[0];
        std::string title = "<title>";
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            title += (i > 0 ? "\n" : "") + c.titles[i];
        EXPECT_TRUE(holds(found[0], title + "</title>")) << found[0];
        EXPECT_EQ(cap_text(found[0]), c.text) << found[0];
    }
    // The key that also starts a longer sequence says so under its keyboard.
    EXPECT_TRUE(holds(notes_after(page, caps_with_key(page, "f1").at(0)),
                      "<li><code>f1</code>: help; then <code>f1+</code> <a href=\"#b6\"><code>a</code></a></li>"));
    // The capital A is drawn with Shift held; the small a stands free.
    const std::size_t shift_layer = page.find("<section class=\"layer\" id=\"shift\">");
    const std::size_t ctrl_layer = page.find("<section class=\"layer\" id=\"ctrl\">");
    const std::size_t capital = page.find(" data-key=\"A\"");
    EXPECT_LT(shift_layer, capital);
    EXPECT_LT(capital, ctrl_layer);
    EXPECT_EQ(caps_with_key(page, "a").at(0).rfind("<g class=\"cap free\"", 0), 0u);
    EXPECT_FALSE(holds(caps_with_key(page, "a").at(0), "<title>"));

    // The table below holds the bindings in the listing's order, capitals first.
    const std::vector<std::string> rows = table_rows(page);
    // Each row has its number, which marks on the caps lead to, and the keys
    // as a person says them.
    const std::vector<std::string> expected = {
        "<tr class=\"macro\" id=\"b1\"><td class=\"number\">1</td><td class=\"keys\"><code>#a</code></td>"
        "<td>Alt+A</td><td>Macro</td><td><ol class=\"steps\">\n"
        "<li>Keystrokes <code>ab</code></li>\n<li>Key <code>return</code></li>\n"
        "<li>Function <code>word_count</code></li>\n</ol></td></tr>",
        "<tr class=\"unknown\" id=\"b2\"><td class=\"number\">2</td><td class=\"keys\"><code>@f1</code></td>"
        "<td>Ctrl+F1</td><td>Unknown</td><td>kind word 7</td></tr>",
        "<tr class=\"skrib\" id=\"b3\"><td class=\"number\">3</td><td class=\"keys\"><code>@s</code></td>"
        "<td>Ctrl+S</td><td>SKRIB</td><td><code>sort_lines</code></td></tr>",
        "<tr class=\"character\" id=\"b4\"><td class=\"number\">4</td><td class=\"keys\"><code>A</code></td>"
        "<td>Shift+A</td><td>Character</td><td><code>x</code></td></tr>",
        "<tr class=\"function\" id=\"b5\"><td class=\"number\">5</td><td class=\"keys\"><code>f1</code></td>"
        "<td>F1</td><td>Function</td><td><code>help</code></td></tr>",
        "<tr class=\"function\" id=\"b6\"><td class=\"number\">6</td><td class=\"keys\"><code>f1+a</code></td>"
        "<td>F1, A</td><td>Function</td><td><code>edit_file</code></td></tr>",
        "<tr class=\"function\" id=\"b7\"><td class=\"number\">7</td><td class=\"keys\"><code>f2</code></td>"
        "<td>F2</td><td>Function</td><td><code>switch_file</code></td></tr>",
    };
    EXPECT_EQ(rows, expected);
    // The legend counts each kind.
    EXPECT_TRUE(holds(page, "<li class=\"function\">Function: an editor function (3)</li>"));
    EXPECT_TRUE(holds(page, "<li class=\"recorded\">Recorded macro: keys and keystrokes as recorded (0)</li>"));
}

// The number of the table's row that holds that key sequence, or "".
std::string row_number(const std::string& page, const std::string& keys_html)
{
    for (const std::string& row : table_rows(page))
        if (holds(row, "<td class=\"keys\"><code>" + keys_html + "</code></td>"))
            return row.substr(row.find(" id=\"b") + 6, row.find("\">") - row.find(" id=\"b") - 6);
    return "";
}

std::string row_link(const std::string& page, const std::string& keys_html)
{
    return "<a href=\"#b" + row_number(page, keys_html) + "\"><code>" + keys_html + "</code></a>";
}

// Keys that only start longer sequences, as Ctrl+Q, Ctrl+K and Ctrl+O do in
// the editor's own tables, and functions that several keys and macros run.
key_set_image table_with_prefix_keys()
{
    key_set_image image;
    const std::uint16_t tab_four = add_macro_steps(image, {10106, '4', 0x1C0D});
    const std::uint16_t make = add_macro_steps(image, {10054, 10046, 'm', 'a', 'k', 'e', 0x1C0D});
    image.bindings = {
        {0x1011, 0x1E61, 0, 0, 10008},       // @q+a: replace
        {0x1011, 0x2166, 0, 0, 10003},       // @q+f: search
        {0x1011, 0x1372, 0, 0, 10020},       // @q+r: top_of_file
        {0x250B, 0x3062, 0, 0, 10024},       // @k+b: line_mark
        {0x180F, 0x1414, 0x0534, 1, tab_four},  // @o+@t+4: a macro
        {0x3F00, 0, 0, 0, 10003},            // f5: search
        {0x4300, 0, 0, 0, 10046},            // f9: exec_command
        {0x6600, 0, 0, 1, make},             // @f9: save_all, exec_command, make, return
        {0x5F00, 0, 0, 0, 10020},            // @f2: top_of_file
    };
    return image;
}

TEST_F(Bindlist, HtmlPageDrawsPrefixKeysWithTheirContinuations)
{
    dir.write("prefix.set", key_set_bytes(table_with_prefix_keys()));
    const program_result result = run_document({"--html", "prefix.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string& page = result.out;
    expect_safe_page(page);
    struct prefix_case {
        std::string key;
        std::string cap_says;
        std::vector<std::string> continuations;  // as the listing spells the rest of each sequence
        std::vector<std::string> whole;           // the whole sequences, in the same order
    };
    const std::vector<prefix_case> cases = {
        {"@q", "+ a f r", {"a", "f", "r"}, {"@q+a", "@q+f", "@q+r"}},
        {"@k", "+ b", {"b"}, {"@k+b"}},
        {"@o", "+ @t+4", {"@t+4"}, {"@o+@t+4"}},
    };
    for (const prefix_case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<std::string> found = caps_with_key(page, c.key);
        ASSERT_EQ(found.size(), 1u);
        // Its own look, its continuations on it, and no function of theirs.
        EXPECT_EQ(found[0].rfind("<g class=\"cap prefix\"", 0), 0u) << found[0];
        EXPECT_EQ(cap_text(found[0]), c.cap_says);
        for (const char* function : {"replace", "search", "top_of_file", "line_mark", "conf_tabsize"})
            EXPECT_FALSE(holds(found[0].substr(found[0].find("</title>")), function)) << found[0];
        // Under the keyboard: "@q+ a f r", each continuation a link to its row.
        std::string note = "<li><code>" + c.key + "+</code>";
        for (std::size_t i = 0; i < c.continuations.size(); ++i)
            note += " <a href=\"#b" + row_number(page, c.whole[i]) + "\"><code>" + c.continuations[i] + "</code></a>";
        EXPECT_TRUE(holds(notes_after(page, found[0]), note + "</li>")) << note;
    }
    EXPECT_TRUE(holds(page, "<li class=\"prefix\">Prefix: starts longer key sequences only;"));

    // The index: each function with the keys that run it, shorter sequences
    // first, then the macros that run it.
    const std::vector<std::string> index_rows = {
        "<tr><td><code>search</code></td><td>" + row_link(page, "f5") + ", " + row_link(page, "@q+f") +
            "</td><td>\xE2\x80\x94</td></tr>",
        "<tr><td><code>exec_command</code></td><td>" + row_link(page, "f9") + "</td><td>" + row_link(page, "@f9") +
            "</td></tr>",
        "<tr><td><code>save_all</code></td><td>\xE2\x80\x94</td><td>" + row_link(page, "@f9") + "</td></tr>",
        "<tr><td><code>top_of_file</code></td><td>" + row_link(page, "@f2") + ", " + row_link(page, "@q+r") +
            "</td><td>\xE2\x80\x94</td></tr>",
    };
    const std::size_t index = page.find("<h2 id=\"by-function\">By function</h2>");
    ASSERT_NE(index, std::string::npos);
    EXPECT_LT(page.find("<h2 class=\"tables\" id=\"bindings\">Every binding</h2>"), index);
    for (const std::string& row : index_rows)
        EXPECT_TRUE(holds(page.substr(index), row)) << row;
    // In the order of the functions' names.
    EXPECT_LT(page.find("<td><code>conf_tabsize</code>", index), page.find("<td><code>exec_command</code>", index));
    EXPECT_LT(page.find("<td><code>save_all</code>", index), page.find("<td><code>search</code>", index));
}

// A name too long for its cap at a size that reads well is never cut: the
// cap shows the number of its row, and the list under the keyboard the
// whole name, linked to that row.
TEST_F(Bindlist, HtmlPageCutsNoTextWithoutALinkToItsRow)
{
    key_set_image image;
    const std::string long_name = "a_skrib_function_with_a_name_longer_than_any_key";
    const std::string too_long_to_keep(90, 'x');
    const std::uint16_t long_skrib = add_pool_text(image, long_name);
    const std::uint16_t longest_skrib = add_pool_text(image, too_long_to_keep);
    const std::uint16_t spaced = add_pool_text(image, "sort all lines");
    image.bindings = {
        {0x1F00, 0, 0, 2, long_skrib},     // #s
        {0x1100, 0, 0, 2, longest_skrib},  // #w
        {0x3920, 0, 0, 2, long_skrib},     // the space bar, wide enough
        {0x1E00, 0, 0, 2, spaced},         // #a
        {0x5F00, 0, 0, 0, 10020},          // @f2: top_of_file
    };
    dir.write("long.set", key_set_bytes(image));
    const program_result result = run_document({"--html", "long.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string& page = result.out;
    expect_safe_page(page);
    struct cut_case {
        std::string key;
        std::string cap_says;  // its lines joined by a blank, or its mark
        std::string note;      // the list's line of the cap, "" for none
    };
    const std::vector<cut_case> cases = {
        {"#s", "[" + row_number(page, "#s") + "]",
         "<li><a href=\"#b" + row_number(page, "#s") + "\">[" + row_number(page, "#s") + "]</a> <code>#s</code>: " +
             long_name + "</li>"},
        {"#w", "[" + row_number(page, "#w") + "]",
         "<li><a href=\"#b" + row_number(page, "#w") + "\">[" + row_number(page, "#w") + "]</a> <code>#w</code>: " +
             std::string(64, 'x') + "\xE2\x80\xA6 (whole in the table)</li>"},
        {" ", long_name, ""},
        {"#a", "sort all lines", ""},
        {"@f2", "top_of_ file", ""},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<std::string> found = caps_with_key(page, c.key);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(cap_text(found[0]), c.cap_says) << found[0];
        if (!c.note.empty()) {
            EXPECT_TRUE(holds(notes_after(page, found[0]), c.note)) << notes_after(page, found[0]);
        }
    }
    // top_of_file is read at the size of the other caps' names.
    EXPECT_TRUE(holds(caps_with_key(page, "@f2").at(0), " font-size=\"12\">top_of_</text>"));
    // The whole text stands in the table.
    EXPECT_TRUE(holds(page, "<td><code>" + too_long_to_keep + "</code></td></tr>"));
}

// The two greys and the keypad's Home and End are explained, and the page
// prints each keyboard on a page of its own, then the tables.
TEST_F(Bindlist, HtmlPageExplainsItsLooksAndPrintsALayerAPage)
{
    dir.write("one.set", key_set_bytes(one_binding_table()));
    const program_result result = run_document({"--html", "one.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string& page = result.out;
    expect_safe_page(page);
    for (const char* part :
         {"<li class=\"free\">Bound to nothing: the key is free to bind</li>",
          "<li class=\"blank\">Cannot be bound in this layer:",
          "The editor&#39;s <code>home</code>, <code>end</code>",
          "so they are drawn on the keypad; the separate grey block is <code>grey_home</code>",
          "@page { size: auto; margin: 12mm; }", "@media print {",
          "section.layer { break-after: page; break-inside: avoid; }", "h2.tables { break-before: page; }"})
        EXPECT_TRUE(holds(page, part)) << part;
    // With Shift held, Return sends Return: its cap cannot be bound there,
    // where the A is free to bind.
    const std::size_t shift = page.find("<section class=\"layer\" id=\"shift\">");
    const std::size_t return_cap = page.find(">Return</text>", shift);
    ASSERT_NE(return_cap, std::string::npos);
    EXPECT_EQ(page.substr(page.rfind("<g ", return_cap), 22), "<g class=\"cap blank\"><");
    EXPECT_EQ(caps_with_key(page, "A").at(0).rfind("<g class=\"cap free\"", 0), 0u);
}

TEST_F(Bindlist, HtmlPageDrawsTheLettersAndFunctionKeysOfEveryLayerBoundOrNot)
{
    dir.write("empty.set", key_set_bytes(key_set_image{}));
    const program_result result = run_document({"--html", "empty.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string& page = result.out;
    expect_safe_page(page);
    for (char letter = 'a'; letter <= 'z'; ++letter)
        for (const std::string prefix : {"", "#", "@"}) {
            const std::string key = prefix + letter;
            EXPECT_EQ(caps_with_key(page, key).size(), 1u) << key;
        }
    for (int number = 1; number <= 10; ++number)
        for (const std::string prefix : {"", "!", "@", "#"}) {
            const std::string key = prefix + "f" + std::to_string(number);
            EXPECT_EQ(caps_with_key(page, key).size(), 1u) << key;
        }
    EXPECT_FALSE(holds(page, "cap bound"));
    EXPECT_FALSE(holds(page, "<table>"));
    // Four keyboards of 98 keys, and no other keys.
    std::size_t keys = 0;
    for (std::size_t at = page.find("<rect "); at != std::string::npos; at = page.find("<rect ", at + 1))
        ++keys;
    EXPECT_EQ(keys, 4u * 98u);
    EXPECT_TRUE(holds(page, "<p>The file holds no binding.</p>"));
}

// A first key that no cap carries gets a cap of its own after the keyboards.
TEST_F(Bindlist, HtmlPageDrawsFirstKeysOffTheKeyboardOnCapsOfTheirOwn)
{
    key_set_image image;
    image.bindings = {
        {0x001B, 0, 0, 0, 10004},       // ESC typed by a key with no name
        {0x001B, 0x3B00, 0, 0, 10002},  // the same first key
        {0x0300, 0, 0, 0, 10010},       // Ctrl+2 types nothing: no name at all
        {0x00E9, 0, 0, 0, 10042},       // a Latin-1 letter
    };
    dir.write("odd.set", key_set_bytes(image));
    const program_result result = run_document({"--html", "odd.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    const std::string& page = result.out;
    expect_safe_page(page);
    const std::size_t other = page.find("<section class=\"layer\" id=\"other\">");
    ASSERT_NE(other, std::string::npos);
    const std::vector<std::string> escape = caps_with_key(page, "^[");
    ASSERT_EQ(escape.size(), 1u);
    EXPECT_TRUE(holds(escape[0], std::string("<title>^[") + dash + "Function 'help'\n^[+f1" + dash +
                                     "Function 'edit_file'</title>"));
    EXPECT_LT(other, page.find(" data-key=\"^[\""));
    const std::vector<std::string> none = caps_with_key(page, "");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(holds(none[0], ">(none)</text>")) << none[0];
    // The table and the index name it as its cap does.
    EXPECT_TRUE(holds(page, "<td class=\"keys\"><em>(none)</em></td><td>(none)</td>"));
    const std::size_t index = page.find("<h2 id=\"by-function\">");
    EXPECT_TRUE(holds(page.substr(index), "<tr><td><code>switch_file</code></td><td><a href=\"#b1\"><em>(none)</em></a>"));
    EXPECT_EQ(caps_with_key(page, "\xc3\xa9").size(), 1u);
}

TEST_F(Bindlist, HtmlPageOfASingleKeyFileShowsItsBindingAndEveryStep)
{
    struct single_key_case {
        const char* what;
        std::vector<std::string> args;
        std::vector<long long> numbers;
        std::string row;
        std::string title;
    };
    // Longer than the pieces a single-key list is walked in: one run of
    // keystrokes, then more steps than a piece holds.
    std::vector<long long> long_list = {15104, 0, 0, 1, 0};
    std::string typed;
    for (int i = 0; i < 12000; ++i) {
        long_list.push_back('a' + i % 26);
        typed += static_cast<char>('a' + i % 26);
    }
    const std::string first_cells = "<td class=\"number\">1</td><td class=\"keys\"><code>f1</code></td><td>F1</td>";
    std::string long_row = "<tr class=\"macro\" id=\"b1\">" + first_cells + "<td>Macro</td><td><ol class=\"steps\">\n"
                           "<li>Keystrokes <code>" + typed + "</code></li>\n";
    for (int i = 0; i < 12000; ++i) {
        long_list.push_back(10004);
        long_row += "<li>Function <code>help</code></li>\n";
    }
    long_list.push_back(0);
    long_row += "</ol></td></tr>";
    const std::vector<single_key_case> cases = {
        {"a macro longer than a piece", {"--html", "-s", "one.key"}, long_list, long_row,
         std::string("f1") + dash + "Macro, 12001 steps"},
        {"a macro",
         {"--html", "-s", "one.key"},
         {15104, 0, 0, 1, 0, 97, 98, 7181, 10042, 0},
         "<tr class=\"macro\" id=\"b1\">" + first_cells + "<td>Macro</td><td><ol class=\"steps\">\n"
         "<li>Keystrokes <code>ab</code></li>\n<li>Key <code>return</code></li>\n"
         "<li>Function <code>word_count</code></li>\n</ol></td></tr>",
         std::string("f1") + dash + "Macro, 3 steps"},
        {"a recorded macro, -S after the option",
         {"-S", "--html", "one.key"},
         {15104, 0, 0, 3, 0, 97, 98, 7181, 10042, 0},
         "<tr class=\"recorded\" id=\"b1\">" + first_cells + "<td>Recorded macro</td><td><ol class=\"steps\">\n"
         "<li>Keystrokes <code>ab</code></li>\n<li>Key <code>return</code></li>\n"
         "<li>Keystrokes <em>(empty)</em></li>\n</ol></td></tr>",
         std::string("f1") + dash + "Recorded macro, 3 steps"},
        {"a macro without steps",
         {"--html", "-s", "one.key"},
         {0x1E00, 0, 0, 1, 0, 0},
         "<tr class=\"macro\" id=\"b1\"><td class=\"number\">1</td><td class=\"keys\"><code>#a</code></td>"
         "<td>Alt+A</td><td>Macro</td><td>no steps</td></tr>",
         std::string("#a") + dash + "Macro, 0 steps"},
        {"a function",
         {"--html", "-s", "one.key"},
         {0x3B00, 0x1E61, 0, 0, 10004},
         "<tr class=\"function\" id=\"b1\"><td class=\"number\">1</td><td class=\"keys\"><code>f1+a</code></td>"
         "<td>F1, A</td><td>Function</td><td><code>help</code></td></tr>",
         std::string("f1+a") + dash + "Function 'help'"},
    };
    for (const single_key_case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("one.key", single_key_text(c.numbers));
        const program_result result = run_document(c.args);
        ASSERT_EQ(result.exit_status, report_ran);
        EXPECT_EQ(result.err, "");
        expect_safe_page(result.out);
        EXPECT_EQ(table_rows(result.out), std::vector<std::string>{c.row});
        EXPECT_TRUE(holds(result.out, "<title>" + c.title + "</title>"));
        EXPECT_TRUE(holds(result.out, "1 binding in this single-key file."));
    }
}

// Texts made to break out of the page stay text, and control bytes show as
// the listing shows them at a terminal.
TEST_F(Bindlist, HtmlPageShowsHostileTextsAsPlainText)
{
    struct hostile_case {
        const char* what;
        std::string text;
        std::string shown;
        bool only_blank = false;  // shown as marks, set apart from text of that spelling
    };
    const std::vector<hostile_case> cases = {
        {"a script element", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"an attribute breakout", "\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"the end of a CDATA section", "]]>", "]]&gt;"},
        {"a character reference", "&amp;", "&amp;amp;"},
        {"a single quote", "it's", "it&#39;s"},
        {"ESC sequences", "\x1b[2J\x1b]0;owned\x07", "^[[2J^[]0;owned^G"},
        {"BEL", "\x07\x07", "^G^G"},
        {"Latin-1 bytes outside UTF-8", "\xff\xfe", "\xc3\xbf\xc3\xbe"},
        {"the C1 control CSI in UTF-8", "\xc2\x9b", "M-BM-^["},
        {"a lone CSI byte", "\x9b" "1m", "M-^[1m"},
        // Bidi controls would show the name reversed; they show as their code.
        {"a right-to-left override", "\xe2\x80\xae" "elif_tide", "&lt;U+202E&gt;elif_tide"},
        {"an isolate and its end", "\xe2\x81\xa7x\xe2\x81\xa9", "&lt;U+2067&gt;x&lt;U+2069&gt;"},
        {"the marks", "\xe2\x80\x8f\xd8\x9c\xe2\x80\x8e", "&lt;U+200F&gt;&lt;U+061C&gt;&lt;U+200E&gt;"},
        // HTML forbids the noncharacters.
        {"noncharacters", "\xef\xbf\xbe\xef\xb7\x90\xf4\x8f\xbf\xbf", "&lt;U+FFFE&gt;&lt;U+FDD0&gt;&lt;U+10FFFF&gt;"},
        // A text of blanks alone would be an empty cell or cap.
        {"a space", " ", "(space)", true},
        {"a tab", "\t", "(tab)", true},
        {"a no-break space and a soft hyphen", "\xc2\xa0\xc2\xad", "(no-break space)(soft hyphen)", true},
        {"the Latin-1 no-break space", "\xa0", "(no-break space)", true},
    };
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text as a SKRIB name, as a keystroke run, and its first byte as
        // a character binding and as a key without a name.
        key_set_image image;
        const std::uint16_t skrib = add_pool_text(image, c.text);
        std::vector<std::uint16_t> steps;
        for (const char byte : c.text)
            steps.push_back(static_cast<std::uint16_t>(0x3900 | static_cast<unsigned char>(byte)));
        const std::uint16_t macro = add_macro_steps(image, steps);
        const auto first = static_cast<std::uint16_t>(static_cast<unsigned char>(c.text[0]));
        image.bindings = {{0x1F00, 0, 0, 2, skrib}, {0x3200, 0, 0, 1, macro}, {0x2E00, 0, 0, 0, first},
                          {first, 0x3B00, 0, 0, 10004}};
        dir.write("hostile.set", key_set_bytes(image));
        const program_result result = run_document({"--html", "hostile.set"});
        ASSERT_EQ(result.exit_status, report_ran);
        const std::string& page = result.out;
        expect_safe_page(page);
        const std::string cell = c.only_blank ? "<em>" + c.shown + "</em>" : "<code>" + c.shown + "</code>";
        EXPECT_TRUE(holds(page, "<td>SKRIB</td><td>" + cell + "</td></tr>")) << "SKRIB";
        EXPECT_TRUE(holds(page, "#s" + std::string(dash) + "SKRIB '" + c.shown + "'</title>"));
        EXPECT_TRUE(holds(page, "<li>Keystrokes " + cell + "</li>"));
        // What the SKRIB cap says, whole on its lines (which break at blanks
        // and leave them out) or in the list under its keyboard.
        const auto without_blanks = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        const std::string skrib_cap = caps_with_key(page, "#s").at(0);
        EXPECT_TRUE(without_blanks(cap_text(skrib_cap)) == without_blanks(c.shown) ||
                    holds(notes_after(page, skrib_cap), "<code>#s</code>: " + c.shown + "</li>"))
            << skrib_cap;
        // "&amp;" stays within its escaped form "&amp;amp;".
        if (!holds(c.shown, c.text) && !c.only_blank) {
            EXPECT_FALSE(holds(page, c.text));
        }
    }
}

TEST_F(Bindlist, HtmlPageOfAFullTableIsWhole)
{
    write_report_files();
    const program_result result = run_document({"--html", "full.set"});
    ASSERT_EQ(result.exit_status, report_ran);
    expect_safe_page(result.out);
    EXPECT_EQ(table_rows(result.out).size(), static_cast<std::size_t>(max_rows));
}

// On failure nothing reaches standard output, and one line says what failed.
TEST_F(Bindlist, HtmlPageFailuresPrintNothingAndOneLine)
{
    key_set_image other_version = one_binding_table();
    other_version.version = 311;
    dir.write("other.set", key_set_bytes(other_version));
    key_set_image too_many = one_binding_table();
    too_many.last_binding = max_rows;
    dir.write("big.set", key_set_bytes(too_many));
    dir.write("short.key", single_key_text({15104, 0, 0}));
    dir.write("one.set", key_set_bytes(one_binding_table()));
    struct failure_case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<failure_case> cases = {
        {{"--html", "missing.set"}, "bindlist: \"missing.set\": cannot be opened for reading\n"},
        {{"--html", "other.set"}, "bindlist: \"other.set\": Incompatible Key file\n"},
        {{"--html", "big.set"}, "bindlist: \"big.set\": Incompatible Key file\n"},
        {{"--html", "-s", "missing.key"}, "bindlist: \"missing.key\": cannot be opened for reading\n"},
        {{"--html", "-s", "short.key"}, "bindlist: \"short.key\": not a single-key file: its five leading numbers are missing\n"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const program_result result = run_document(c.args);
        EXPECT_EQ(result.exit_status, file_unusable);
        EXPECT_EQ(result.printed, "");
        EXPECT_EQ(result.err, c.err);
    }
    // Options that do not go together are a usage error before any file is read.
    const program_result both = run_document({"--html", "--json", "one.set"});
    EXPECT_EQ(both.exit_status, wrong_arguments);
    EXPECT_EQ(both.printed, "");
}

TEST_F(Bindlist, HtmlPageOfAReadOnlySingleKeyFileIsRefused)
{
    const std::string path = dir.write("locked.key", single_key_text({15104, 0, 0, 0, 10004}));
    ASSERT_TRUE(set_read_only(path, true));
    const program_result result = run_document({"--html", "-s", "locked.key"});
    EXPECT_EQ(result.exit_status, file_unusable);
    EXPECT_EQ(result.printed, "");
    EXPECT_EQ(result.err, "bindlist: \"locked.key\": read-only: not a file the editor could have saved\n");
    // Windows lets no one remove a read-only file, the scratch directory's end included.
    ASSERT_TRUE(set_read_only(path, false));
}

}  // namespace
