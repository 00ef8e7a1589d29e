// The keyboard map: one self-contained HTML page that draws the bindings of a file on a keyboard and lists them in a table.
#include "binding_html.h"

#include <cstdio>
#include <cstring>

#include "byte_exact_output.h"
#include "document_failure.h"
#include "html_text.h"

namespace {

// Text of the page's own, its length known when it is compiled.
template <std::size_t size>
void append_literal(document_buffer& html, const char (&text)[size])
{
    append_bytes(html, text, size - 1);
}

// Nothing leaves the page and nothing runs in it: the policy allows the one
// inline style sheet and no other source of any kind.
constexpr const char* page_head_start =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Key bindings of ";

constexpr const char* page_style =
    "<style>\n"
    "body { font-family: sans-serif; margin: 1.5em; color: #222; background: #fff; }\n"
    "h1 { font-size: 1.4em; } h2 { font-size: 1.1em; margin: 1.2em 0 0.3em; }\n"
    "svg.keyboard { display: block; max-width: 100%; height: auto; }\n"
    ".cap rect { fill: #f4f4f4; stroke: #bbb; stroke-width: 1; }\n"
    ".cap text { text-anchor: middle; fill: #888; font-family: sans-serif; }\n"
    ".cap.blank rect { fill: #e4e4e4; stroke: #d4d4d4; }\n"
    ".cap.held rect { fill: #555; stroke: #333; } .cap.held text { fill: #fff; }\n"
    ".cap.bound rect { stroke: #222; stroke-width: 2; }\n"
    ".cap.bound text { fill: #000; font-weight: bold; }\n"
    ".cap text.count { text-anchor: end; font-size: 8px; font-weight: normal; }\n"
    ".cap text.hint { font-size: 7px; font-weight: normal; fill: #222; }\n"
    ".cap.function rect { fill: #8ab4f8; } .cap.character rect { fill: #a6e3a1; }\n"
    ".cap.macro rect { fill: #fcc07e; } .cap.skrib rect { fill: #d3a8f5; }\n"
    ".cap.recorded rect { fill: #7fd8cf; } .cap.unknown rect { fill: #f59c9c; }\n"
    ".legend { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 0.4em 1.5em; }\n"
    ".legend li::before { content: \"\"; display: inline-block; width: 1em; height: 1em; margin-right: 0.4em;"
    " vertical-align: -0.15em; border: 2px solid #222; border-radius: 3px; }\n"
    ".legend .function::before { background: #8ab4f8; } .legend .character::before { background: #a6e3a1; }\n"
    ".legend .macro::before { background: #fcc07e; } .legend .skrib::before { background: #d3a8f5; }\n"
    ".legend .recorded::before { background: #7fd8cf; } .legend .unknown::before { background: #f59c9c; }\n"
    ".legend .free::before { background: #f4f4f4; border: 1px solid #bbb; }\n"
    "table { border-collapse: collapse; margin-top: 1em; }\n"
    "th, td { text-align: left; vertical-align: top; padding: 0.25em 0.8em; border-bottom: 1px solid #ddd; }\n"
    "td:first-child { border-left: 6px solid #ccc; white-space: pre; }\n"
    "tr.function td:first-child { border-left-color: #8ab4f8; }"
    " tr.character td:first-child { border-left-color: #a6e3a1; }\n"
    "tr.macro td:first-child { border-left-color: #fcc07e; } tr.skrib td:first-child { border-left-color: #d3a8f5; }\n"
    "tr.recorded td:first-child { border-left-color: #7fd8cf; }"
    " tr.unknown td:first-child { border-left-color: #f59c9c; }\n"
    "code { white-space: pre-wrap; background: #f2f2f2; padding: 0 0.2em; }\n"
    "ol.steps { margin: 0; padding-left: 1.5em; }\n"
    "</style>\n"
    "</head>\n";

struct kind_words {
    binding_kind kind;
    const char* shown;    // in the table's kind column and the legend
    const char* meaning;  // in the legend
};

constexpr kind_words kinds[] = {
    {binding_kind::function, "Function", "an editor function"},
    {binding_kind::character, "Character", "types a character"},
    {binding_kind::macro, "Macro", "functions, keys and keystrokes in turn"},
    {binding_kind::skrib, "SKRIB", "a SKRIB function"},
    {binding_kind::recorded, "Recorded macro", "keys and keystrokes as recorded"},
    {binding_kind::unknown, "Unknown", "a kind this program does not know"},
};

const kind_words& words_of(binding_kind kind)
{
    for (const kind_words& words : kinds)
        if (words.kind == kind)
            return words;
    return kinds[5];
}

// An empty text is said to be one: an empty element would show nothing, and
// HTML checkers take it for a slip.
void append_code(document_buffer& html, const char* bytes, std::size_t size)
{
    if (size == 0) {
        append_literal(html, "<em>(empty)</em>");
        return;
    }
    append_literal(html, "<code>");
    append_html_text(html, bytes, size);
    append_literal(html, "</code>");
}

void append_count(document_buffer& html, std::size_t count, const char* one, const char* more)
{
    append_word(html, static_cast<unsigned>(count));
    append_text(html, count == 1 ? one : more);
}

// A run is written once it is whole, so that a character cut in two by the
// pieces still reads as one.
void end_run(binding_page& page)
{
    append_code(page.rows, page.run.bytes, page.run.size);
    append_literal(page.rows, "</li>\n");
    page.run.size = 0;
    page.in_run = false;
}

void add_steps(binding_page& page, const binding_description& binding)
{
    for (std::size_t i = 0; i < binding.step_count; ++i) {
        const binding_step& step = binding.steps[i];
        if (step.kind == step_kind::keystrokes && step.continued_from_last_piece && page.in_run) {
            append_bytes(page.run, step.keystrokes.bytes, step.keystrokes.size);
        } else {
            if (page.steps == 0)
                append_literal(page.rows, "<ol class=\"steps\">\n");
            append_literal(page.rows, "<li>");
            ++page.steps;
            if (step.kind == step_kind::keystrokes) {
                append_literal(page.rows, "Keystrokes ");
                page.run.size = 0;
                append_bytes(page.run, step.keystrokes.bytes, step.keystrokes.size);
                page.in_run = true;
            } else {
                if (step.kind == step_kind::function)
                    append_literal(page.rows, "Function ");
                else
                    append_literal(page.rows, "Key ");
                append_code(page.rows, step.name, std::strlen(step.name));
                append_literal(page.rows, "</li>\n");
            }
        }
        if (step.kind == step_kind::keystrokes && !step.continues_in_next_piece)
            end_run(page);
    }
}

// The binding's line in the caps' titles: its keys, its kind, and the
// function's name, the character or the SKRIB text.
void append_title_start(document_buffer& titles, const binding_description& binding)
{
    append_html_text(titles, binding.keys);
    append_literal(titles, " \xE2\x80\x94 ");
    append_text(titles, words_of(binding.kind).shown);
    const char typed = static_cast<char>(binding.character);
    switch (binding.kind) {
    case binding_kind::function:
        append_literal(titles, " '");
        append_html_text(titles, binding.function);
        append_char(titles, '\'');
        break;
    case binding_kind::character:
        append_literal(titles, " '");
        append_html_text(titles, &typed, 1);
        append_char(titles, '\'');
        break;
    case binding_kind::skrib:
        append_literal(titles, " '");
        append_html_text(titles, binding.skrib.bytes, binding.skrib.size);
        append_char(titles, '\'');
        break;
    case binding_kind::unknown:
        append_literal(titles, ", kind word ");
        append_word(titles, binding.kind_code);
        break;
    case binding_kind::macro:
    case binding_kind::recorded:
        break;  // the number of steps follows once they are all read
    }
}

}  // namespace

void add_page_binding(binding_page& page, const binding_description& binding)
{
    if (page.count == max_bindings)
        return;
    page.open = true;
    map_binding& line = page.map[page.count++];
    line.first_key = binding.codes[0];
    line.kind = binding.kind;
    line.character = binding.character;
    switch (binding.kind) {
    case binding_kind::function: line.hint = binding.function; break;
    case binding_kind::character: line.hint = nullptr; break;
    case binding_kind::macro: line.hint = "macro"; break;
    case binding_kind::skrib: line.hint = "SKRIB"; break;
    case binding_kind::recorded: line.hint = "recorded"; break;
    case binding_kind::unknown: line.hint = "unknown"; break;
    }
    line.title_start = page.titles.size;
    append_title_start(page.titles, binding);

    document_buffer& rows = page.rows;
    append_literal(rows, "<tr class=\"");
    append_text(rows, kind_class(binding.kind));
    append_literal(rows, "\"><td>");
    append_code(rows, binding.keys, std::strlen(binding.keys));
    append_literal(rows, "</td><td>");
    append_text(rows, words_of(binding.kind).shown);
    append_literal(rows, "</td><td>");
    page.steps = 0;
    page.run.size = 0;
    page.in_run = false;
    const char typed = static_cast<char>(binding.character);
    switch (binding.kind) {
    case binding_kind::function:
        append_code(rows, binding.function, std::strlen(binding.function));
        break;
    case binding_kind::character:
        append_code(rows, &typed, 1);
        break;
    case binding_kind::skrib:
        append_code(rows, binding.skrib.bytes, binding.skrib.size);
        break;
    case binding_kind::macro:
    case binding_kind::recorded:
        add_steps(page, binding);
        break;
    case binding_kind::unknown:
        append_literal(rows, "kind word ");
        append_word(rows, binding.kind_code);
        break;
    }
}

void add_page_steps(binding_page& page, const binding_description& binding)
{
    if (page.open)
        add_steps(page, binding);
}

void end_page_binding(binding_page& page)
{
    if (!page.open)
        return;
    page.open = false;
    map_binding& line = page.map[page.count - 1];
    if (line.kind == binding_kind::macro || line.kind == binding_kind::recorded) {
        // A run the last piece left open is ended by the end of the list.
        if (page.in_run)
            end_run(page);
        append_literal(page.titles, ", ");
        append_count(page.titles, page.steps, " step", " steps");
        append_text(page.rows, page.steps == 0 ? "no steps" : "</ol>");
    }
    line.title_size = page.titles.size - line.title_start;
    append_literal(page.rows, "</td></tr>\n");
}

void append_page_html(document_buffer& html, const binding_page& page, const char* file_name, file_kind mode)
{
    append_text(html, page_head_start);
    append_html_text(html, file_name);
    append_literal(html, "</title>\n");
    append_text(html, page_style);
    append_literal(html, "<body>\n<h1>Key bindings of <code>");
    append_html_text(html, file_name);
    append_literal(html, "</code></h1>\n<p>");
    append_count(html, page.count, " binding", " bindings");
    append_text(html, mode == file_kind::table ? " in this key set table." : " in this single-key file.");
    append_literal(html, " Each key that starts a binding has the colour of its kind; the name of every binding that"
                      " starts there shows when the pointer rests on it.</p>\n<ul class=\"legend\">\n");
    for (const kind_words& words : kinds) {
        std::size_t count = 0;
        for (std::size_t index = 0; index < page.count; ++index)
            count += page.map[index].kind == words.kind;
        append_literal(html, "<li class=\"");
        append_text(html, kind_class(words.kind));
        append_literal(html, "\">");
        append_text(html, words.shown);
        append_literal(html, ": ");
        append_text(html, words.meaning);
        append_literal(html, " (");
        append_word(html, static_cast<unsigned>(count));
        append_literal(html, ")</li>\n");
    }
    append_literal(html, "<li class=\"free\">Starts no binding</li>\n</ul>\n");
    append_keyboard_maps(html, page.map, page.count, page.titles);
    append_literal(html, "<h2>Every binding</h2>\n");
    if (page.count == 0) {
        append_literal(html, "<p>The file holds no binding.</p>\n");
    } else {
        append_literal(html, "<table>\n<thead><tr><th>Keys</th><th>Kind</th><th>What it does</th></tr></thead>\n"
                          "<tbody>\n");
        append_bytes(html, page.rows.bytes, page.rows.size);
        append_literal(html, "</tbody>\n</table>\n");
    }
    append_literal(html, "</body>\n</html>\n");
    if (page.titles.out_of_memory || page.rows.out_of_memory || page.run.out_of_memory)
        html.out_of_memory = true;
}

void free_binding_page(binding_page& page)
{
    free_document(page.titles);
    free_document(page.rows);
    free_document(page.run);
}

namespace {

// Program-wide, as the table is: the map of a full table is more than a
// stack should hold.
binding_page report_page;

}  // namespace

source_failure build_html_page(const char* file_name, file_kind mode, document_buffer& html)
{
    binding_page& page = report_page;
    page = {};
    source_failure failure = source_failure::none;
    if (mode == file_kind::table) {
        failure = load_table_source(file_name);
        const int count = failure == source_failure::none ? table_binding_count() : 0;
        for (int position = 0; position < count; ++position) {
            add_page_binding(page, describe_table_binding(position));
            end_page_binding(page);
        }
    } else {
        single_key_walk walk;
        failure = open_single_key_source(file_name, walk);
        if (failure == source_failure::none) {
            binding_description binding{};
            failure = describe_single_key(walk, binding);
            if (failure == source_failure::none) {
                add_page_binding(page, binding);
                while (binding.more_steps) {
                    describe_more_steps(walk, binding);
                    add_page_steps(page, binding);
                }
                end_page_binding(page);
                failure = single_key_walk_outcome(walk);
            }
            close_single_key_source(walk);
        }
    }
    if (failure == source_failure::none)
        append_page_html(html, page, file_name, mode);
    free_binding_page(page);
    return failure;
}

int print_html_report(const char* file_name, file_kind mode)
{
    document_buffer html;
    const source_failure failure = build_html_page(file_name, mode, html);
    int status = 1;
    if (failure != source_failure::none) {
        report_document_failure(file_name, source_failure_text(failure));
    } else if (html.out_of_memory) {
        report_document_failure(file_name, "out of memory for the page");
    } else {
        // A failed write is the program's to report, as for every form. The
        // page is the same file on every platform, line ends included.
        write_bytes_as_they_are(stdout);
        write_document(html, stdout);
        status = 0;
    }
    free_document(html);
    return status;
}
