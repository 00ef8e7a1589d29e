// The keyboard map: one self-contained HTML page that draws the bindings of a file on a keyboard and lists them by keys and by function.
#include "binding_html.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "binding_walk.h"
#include "byte_exact_output.h"
#include "document_failure.h"
#include "html_text.h"
#include "human_key_name.h"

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
    // On a narrow screen a keyboard keeps a size its names read at, and
    // scrolls sideways.
    "div.board { overflow-x: auto; }\n"
    "svg.keyboard { display: block; max-width: 100%; min-width: 1100px; height: auto; }\n"
    ".cap rect { fill: #fff; stroke: #999; stroke-width: 1; }\n"
    ".cap text { text-anchor: middle; fill: #666; font-family: sans-serif; }\n"
    ".cap.blank rect { fill: #ddd; stroke: #aaa; stroke-dasharray: 3 3; } .cap.blank text { fill: #999; }\n"
    ".cap.held rect { fill: #555; stroke: #333; } .cap.held text { fill: #fff; }\n"
    ".cap.bound rect, .cap.prefix rect { stroke: #222; stroke-width: 2; }\n"
    ".cap.bound text, .cap.prefix text { fill: #000; font-weight: bold; }\n"
    ".cap text.count { text-anchor: end; font-size: 10px; font-weight: normal; }\n"
    ".cap text.does { font-weight: normal; fill: #111; }\n"
    ".cap text.mark { font-size: 12px; fill: #111; }\n"
    ".cap.function rect { fill: #8ab4f8; } .cap.character rect { fill: #a6e3a1; }\n"
    ".cap.macro rect { fill: #fcc07e; } .cap.skrib rect { fill: #d3a8f5; }\n"
    ".cap.recorded rect { fill: #7fd8cf; } .cap.unknown rect { fill: #f59c9c; }\n"
    ".cap.prefix rect { fill: #fff4b3; stroke-dasharray: 6 3; }\n"
    ".legend { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 0.4em 1.5em; }\n"
    ".legend li::before { content: \"\"; display: inline-block; width: 1em; height: 1em; margin-right: 0.4em;"
    " vertical-align: -0.15em; border: 2px solid #222; border-radius: 3px; }\n"
    ".legend .function::before { background: #8ab4f8; } .legend .character::before { background: #a6e3a1; }\n"
    ".legend .macro::before { background: #fcc07e; } .legend .skrib::before { background: #d3a8f5; }\n"
    ".legend .recorded::before { background: #7fd8cf; } .legend .unknown::before { background: #f59c9c; }\n"
    ".legend .prefix::before { background: #fff4b3; border-style: dashed; }\n"
    ".legend .free::before { background: #fff; border: 1px solid #999; }\n"
    ".legend .blank::before { background: #ddd; border: 1px dashed #aaa; }\n"
    ".legend .held::before { background: #555; border-color: #333; }\n"
    ".notes { list-style: none; padding: 0; margin: 0.4em 0 0; display: flex; flex-wrap: wrap; gap: 0.3em 2.5em; }\n"
    "table { border-collapse: collapse; margin-top: 1em; }\n"
    "th, td { text-align: left; vertical-align: top; padding: 0.25em 0.8em; border-bottom: 1px solid #ddd; }\n"
    "td.number { text-align: right; color: #555; }\n"
    "td.keys { border-left: 6px solid #ccc; white-space: pre; }\n"
    "tr.function td.keys { border-left-color: #8ab4f8; } tr.character td.keys { border-left-color: #a6e3a1; }\n"
    "tr.macro td.keys { border-left-color: #fcc07e; } tr.skrib td.keys { border-left-color: #d3a8f5; }\n"
    "tr.recorded td.keys { border-left-color: #7fd8cf; } tr.unknown td.keys { border-left-color: #f59c9c; }\n"
    "tr:target { background: #fff4b3; }\n"
    "code { white-space: pre-wrap; background: #f2f2f2; padding: 0 0.2em; }\n"
    "a code { text-decoration: underline; }\n"
    "ol.steps { margin: 0; padding-left: 1.5em; }\n"
    // On paper: each keyboard on a page of its own, as large as the page is
    // wide, A4 or Letter alike, in its colours; the tables after them.
    "@page { size: auto; margin: 12mm; }\n"
    "@media print {\n"
    "body { margin: 0; print-color-adjust: exact; -webkit-print-color-adjust: exact; }\n"
    "section.layer { break-after: page; break-inside: avoid; }\n"
    "svg.keyboard { width: 100%; min-width: 0; }\n"
    "h2.tables { break-before: page; }\n"
    "tr { break-inside: avoid; }\n"
    "a { color: inherit; }\n"
    "}\n"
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
    if (only_blank(bytes, size)) {
        append_literal(html, "<em>");
        append_shown_text(html, bytes, size);
        append_literal(html, "</em>");
        return;
    }
    append_literal(html, "<code>");
    append_html_text(html, bytes, size);
    append_literal(html, "</code>");
}

// A name from the program's own tables of functions and keys: letters,
// digits, '_', '#', '@' and '!', nothing to escape.
void append_program_name(document_buffer& html, const char* name)
{
    append_literal(html, "<code>");
    append_text(html, name);
    append_literal(html, "</code>");
}

void append_count(document_buffer& html, std::size_t count, const char* one, const char* more)
{
    append_word(html, static_cast<unsigned>(count));
    append_text(html, count == 1 ? one : more);
}

// A run too long for memory, read back from its temporary file a piece at
// a time: as append_code writes a run, blanks and all. Such a run is never
// empty.
void append_long_code(document_buffer& html, const document_buffer& run)
{
    bool blank = true;
    bool read = read_document_pieces(run, &blank, [](void* context, const char* bytes, std::size_t size, bool last) {
        return check_blank_piece(*static_cast<bool*>(context), bytes, size, last);
    });
    append_text(html, blank ? "<em>" : "<code>");
    const take_document_piece append_piece = [](void* context, const char* bytes, std::size_t size, bool last) {
        return append_html_text_piece(*static_cast<document_buffer*>(context), bytes, size, last);
    };
    const take_document_piece append_marks = [](void* context, const char* bytes, std::size_t size, bool last) {
        return append_blank_marks_piece(*static_cast<document_buffer*>(context), bytes, size, last);
    };
    read = read && read_document_pieces(run, &html, blank ? append_marks : append_piece);
    append_text(html, blank ? "</em>" : "</code>");
    if (!read)
        html.spill_failed = true;
}

// Readies the run for the next one; a run that outgrew memory gives back
// its temporary file.
void clear_run(binding_page& page)
{
    if (page.run.spill != nullptr) {
        free_document(page.run);
        page.run.may_spill = true;
    }
    page.run.size = 0;
    page.in_run = false;
}

// A run is written once it is whole, so that a character cut in two by the
// pieces still reads as one.
void end_run(binding_page& page)
{
    if (page.run.spill == nullptr)
        append_code(page.rows, page.run.bytes, page.run.size);
    else
        append_long_code(page.rows, page.run);
    append_literal(page.rows, "</li>\n");
    // A run that lost bytes loses the page.
    page.rows.out_of_memory = page.rows.out_of_memory || page.run.out_of_memory;
    page.rows.spill_failed = page.rows.spill_failed || page.run.spill_failed;
    clear_run(page);
}

// Each binding is listed once under each function it runs.
void add_function_use(binding_page& page, const char* function, bool in_macro)
{
    const int binding = static_cast<int>(page.count) - 1;
    for (std::size_t use = page.use_count; use > 0 && page.uses[use - 1].binding == binding; --use)
        if (page.uses[use - 1].function == function)
            return;
    if (page.use_count < max_function_uses)
        page.uses[page.use_count++] = {function, binding, in_macro};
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
                clear_run(page);
                append_bytes(page.run, step.keystrokes.bytes, step.keystrokes.size);
                page.in_run = true;
            } else {
                if (step.kind == step_kind::function) {
                    append_literal(page.rows, "Function ");
                    add_function_use(page, step.name, true);
                } else
                    append_literal(page.rows, "Key ");
                append_program_name(page.rows, step.name);
                append_literal(page.rows, "</li>\n");
            }
        }
        if (step.kind == step_kind::keystrokes && !step.continues_in_next_piece)
            end_run(page);
    }
}

// The binding's line in the caps' titles: its keys, already shown as HTML
// text, its kind, and the function's name, the character or the SKRIB text.
void append_title_start(document_buffer& titles, const map_binding& line, const binding_description& binding)
{
    // Copied out first: the buffer may move as it grows.
    char keys[2048];
    if (line.keys_size == 0) {
        // A key that types nothing has no name.
    } else if (line.keys_size <= sizeof keys && !titles.out_of_memory) {
        std::memcpy(keys, titles.bytes + line.keys_start, line.keys_size);
        append_bytes(titles, keys, line.keys_size);
    } else {
        append_shown_text(titles, binding.keys);
    }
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
        append_shown_text(titles, &typed, 1);
        append_char(titles, '\'');
        break;
    case binding_kind::skrib:
        append_literal(titles, " '");
        append_shown_text(titles, binding.skrib.bytes, binding.skrib.size);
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

namespace {

// A cap holds a few dozen characters at most: a longer text is kept only
// in part, and the cap shows the number of its row in the table instead.
constexpr std::size_t hint_bytes = 64;

void append_hint_text(map_binding& line, document_buffer& texts, const char* bytes, std::size_t size)
{
    line.hint_cut = line.hint_cut || size > hint_bytes;
    append_shown_text(texts, bytes, size > hint_bytes ? hint_bytes : size);
}

// What the cap says the binding does: the function's name, the character,
// the SKRIB text, or a macro's first step.
void append_hint(map_binding& line, document_buffer& texts, const binding_description& binding)
{
    const char typed = static_cast<char>(binding.character);
    switch (binding.kind) {
    case binding_kind::function: append_text(texts, binding.function); return;
    case binding_kind::character: append_hint_text(line, texts, &typed, 1); return;
    case binding_kind::skrib: append_hint_text(line, texts, binding.skrib.bytes, binding.skrib.size); return;
    case binding_kind::unknown:
        append_text(texts, "kind ");
        append_word(texts, binding.kind_code);
        return;
    case binding_kind::macro:
    case binding_kind::recorded: break;
    }
    if (binding.step_count == 0) {
        append_text(texts, "no steps");
        return;
    }
    const binding_step& step = binding.steps[0];
    switch (step.kind) {
    case step_kind::function: append_text(texts, step.name); break;
    case step_kind::key:
        append_text(texts, "key ");
        append_text(texts, step.name);
        break;
    case step_kind::keystrokes:
        if (step.keystrokes.size == 0) {
            append_text(texts, "(empty)");
            break;
        }
        append_text(texts, "&#39;");
        line.hint_cut = step.continues_in_next_piece;
        append_hint_text(line, texts, step.keystrokes.bytes, step.keystrokes.size);
        append_text(texts, "&#39;");
        break;
    }
}

// The keys after the first, each as the page shows outside text.
void append_rest(document_buffer& texts, const binding_description& binding)
{
    for (int key = 1; key < 3 && binding.codes[key] != 0; ++key) {
        if (key > 1)
            append_char(texts, '+');
        char name[key_sequence_name_size];
        key_sequence_name(name, binding.codes[key], 0, 0);
        append_shown_text(texts, name);
    }
}

}  // namespace

void add_page_binding(binding_page& page, const binding_description& binding)
{
    if (page.count == max_bindings)
        return;
    page.open = true;
    const std::size_t index = page.count;
    map_binding& line = page.map[page.count++];
    line = {};
    line.first_key = binding.codes[0];
    line.alone = binding.codes[1] == 0;
    line.key_count = binding.codes[1] == 0 ? 1 : binding.codes[2] == 0 ? 2 : 3;
    line.kind = binding.kind;
    document_buffer& texts = page.texts;
    line.keys_start = texts.size;
    append_shown_text(texts, binding.keys);
    line.keys_size = texts.size - line.keys_start;
    line.hint_start = texts.size;
    append_hint(line, texts, binding);
    line.hint_size = texts.size - line.hint_start;
    line.rest_start = texts.size;
    append_rest(texts, binding);
    line.rest_size = texts.size - line.rest_start;
    // The title goes last: a macro's ends once all its steps are counted.
    line.title_start = texts.size;
    append_title_start(texts, line, binding);
    if (binding.kind == binding_kind::function)
        add_function_use(page, binding.function, false);

    document_buffer& rows = page.rows;
    append_literal(rows, "<tr class=\"");
    append_text(rows, binding_kind_word(binding.kind));
    append_literal(rows, "\" id=\"b");
    append_word(rows, static_cast<unsigned>(index + 1));
    append_literal(rows, "\"><td class=\"number\">");
    append_word(rows, static_cast<unsigned>(index + 1));
    append_literal(rows, "</td><td class=\"keys\">");
    // A key that types nothing has no name, as its cap and the index say.
    if (binding.keys[0] == '\0')
        append_literal(rows, "<em>(none)</em>");
    else
        append_code(rows, binding.keys, std::strlen(binding.keys));
    append_literal(rows, "</td><td>");
    append_human_sequence(rows, binding.codes);
    append_literal(rows, "</td><td>");
    append_text(rows, words_of(binding.kind).shown);
    append_literal(rows, "</td><td>");
    page.steps = 0;
    clear_run(page);
    const char typed = static_cast<char>(binding.character);
    switch (binding.kind) {
    case binding_kind::function:
        append_program_name(rows, binding.function);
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
        append_literal(page.texts, ", ");
        append_count(page.texts, page.steps, " step", " steps");
        append_text(page.rows, page.steps == 0 ? "no steps" : "</ol>");
    }
    line.title_size = page.texts.size - line.title_start;
    append_literal(page.rows, "</td></tr>\n");
}

namespace {

// What each look of a cap means, below the colours of the kinds.
constexpr const char* legend_of_looks =
    "<li class=\"prefix\">Prefix: starts longer key sequences only; the key lists the keys that may follow it"
    " (<code>+ a f r</code>), and the list below its keyboard links each to its row</li>\n"
    "<li class=\"free\">Bound to nothing: the key is free to bind</li>\n"
    "<li class=\"blank\">Cannot be bound in this layer: with this modifier held the key sends no code of its own"
    " (Shift+Return sends Return)</li>\n"
    "<li class=\"held\">The modifier held in this layer</li>\n"
    "</ul>\n"
    "<p>A key says what its binding does: the function&#39;s name, the character it types, the SKRIB"
    " function&#39;s name or a macro&#39;s first step; the table below gives every step. A number in a corner"
    " counts the bindings that start on that key. Where a text is too long for its key, the key shows"
    " the number of its row in the table, <code>[12]</code>, and the list below the keyboard gives it"
    " whole.</p>\n"
    "<p>Home and End stand twice. The editor&#39;s <code>home</code>, <code>end</code>, <code>pgup</code>,"
    " <code>pgdn</code>, <code>insert</code>, <code>delete</code> and arrow keys are the numeric keypad&#39;s"
    " keys (7 Home, 1 End, \xE2\x80\xA6), so they are drawn on the keypad; the separate grey block is"
    " <code>grey_home</code>, <code>grey_end</code> and so on.</p>\n";

// The index gathers the uses of each function into a group, its uses linked
// in the listing's order: a table's macros may run one function a thousand
// times over, which a sort of all uses would compare name by name. Every
// name comes from the program's table of 241 functions.
struct function_group {
    const char* function;
    int first_use;
    int last_use;
};

constexpr int max_groups = 512;
constexpr int group_slots = 1024;  // twice the groups, for short probes

function_group groups[max_groups];
int group_at_slot[group_slots];
int next_use[max_function_uses];
int group_order[max_groups];

// Groups the uses, and gives the number of groups, in the order of their
// functions' names.
int group_uses(const binding_page& page)
{
    for (int& group : group_at_slot)
        group = -1;
    int count = 0;
    for (std::size_t use = 0; use < page.use_count; ++use) {
        const char* function = page.uses[use].function;
        // The name's address is the function's: each is in the table once.
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(function) >> 3) % group_slots;
        while (group_at_slot[slot] >= 0 && groups[group_at_slot[slot]].function != function)
            slot = (slot + 1) % group_slots;
        const int at = static_cast<int>(use);
        next_use[at] = -1;
        if (group_at_slot[slot] >= 0) {
            function_group& group = groups[group_at_slot[slot]];
            next_use[group.last_use] = at;
            group.last_use = at;
        } else if (count < max_groups) {
            group_at_slot[slot] = count;
            groups[count] = {function, at, at};
            group_order[count] = count;
            ++count;
        }
    }
    std::sort(group_order, group_order + count,
              [](int a, int b) { return std::strcmp(groups[a].function, groups[b].function) < 0; });
    return count;
}

void append_key_link(document_buffer& html, const binding_page& page, int binding)
{
    const map_binding& line = page.map[binding];
    append_literal(html, "<a");
    append_row_link(html, static_cast<std::size_t>(binding));
    // A key that types nothing has no name, and an empty element shows nothing.
    if (line.keys_size == 0) {
        append_literal(html, "><em>(none)</em></a>");
        return;
    }
    append_literal(html, "><code>");
    append_bytes(html, page.texts.bytes + line.keys_start, line.keys_size);
    append_literal(html, "</code></a>");
}

// The keys of one group's uses: its own bindings or the macros that run
// it, shorter sequences before longer ones, each in the listing's order.
void append_group_keys(document_buffer& html, const binding_page& page, const function_group& group,
                       bool in_macro)
{
    bool any = false;
    for (int keys = 1; keys <= 3; ++keys)
        for (int use = group.first_use; use >= 0; use = next_use[use]) {
            const function_use& found = page.uses[use];
            if (found.in_macro != in_macro || page.map[found.binding].key_count != keys)
                continue;
            if (any)
                append_literal(html, ", ");
            any = true;
            append_key_link(html, page, found.binding);
        }
    if (!any)
        append_literal(html, "\xE2\x80\x94");
}

// Each function with the keys that run it: its own bindings, then the
// macros that have it as a step.
void append_function_index(document_buffer& html, const binding_page& page)
{
    if (page.use_count == 0)
        return;
    const int count = group_uses(page);
    append_literal(html, "<h2 id=\"by-function\">By function</h2>\n<table class=\"index\">\n"
                         "<thead><tr><th>Function</th><th>Keys</th><th>In the macros of</th></tr></thead>\n"
                         "<tbody>\n");
    for (int at = 0; at < count; ++at) {
        const function_group& group = groups[group_order[at]];
        append_literal(html, "<tr><td><code>");
        append_text(html, group.function);
        append_literal(html, "</code></td><td>");
        append_group_keys(html, page, group, false);
        append_literal(html, "</td><td>");
        append_group_keys(html, page, group, true);
        append_literal(html, "</td></tr>\n");
    }
    append_literal(html, "</tbody>\n</table>\n");
}

}  // namespace

void append_page_html(document_buffer& html, const binding_page& page, const char* file_name, file_kind mode)
{
    append_text(html, page_head_start);
    append_shown_text(html, file_name);
    append_literal(html, "</title>\n");
    append_text(html, page_style);
    append_literal(html, "<body>\n<h1>Key bindings of <code>");
    append_shown_text(html, file_name);
    append_literal(html, "</code></h1>\n<p>");
    append_count(html, page.count, " binding", " bindings");
    append_text(html, mode == file_kind::table ? " in this key set table." : " in this single-key file.");
    append_literal(html, " Four keyboards show where they start, one for each modifier held; below them a table lists"
                         " every binding, and an index lists them by function.</p>\n<ul class=\"legend\">\n");
    for (const kind_words& words : kinds) {
        std::size_t count = 0;
        for (std::size_t index = 0; index < page.count; ++index)
            count += page.map[index].kind == words.kind;
        append_literal(html, "<li class=\"");
        append_text(html, binding_kind_word(words.kind));
        append_literal(html, "\">");
        append_text(html, words.shown);
        append_literal(html, ": ");
        append_text(html, words.meaning);
        append_literal(html, " (");
        append_word(html, static_cast<unsigned>(count));
        append_literal(html, ")</li>\n");
    }
    append_text(html, legend_of_looks);
    append_keyboard_maps(html, page.map, page.count, page.texts);
    append_literal(html, "<h2 class=\"tables\" id=\"bindings\">Every binding</h2>\n");
    if (page.count == 0) {
        append_literal(html, "<p>The file holds no binding.</p>\n");
    } else {
        append_literal(html, "<table>\n<thead><tr><th>No.</th><th>Keys</th><th>As said</th><th>Kind</th>"
                             "<th>What it does</th></tr></thead>\n<tbody>\n");
        append_document(html, page.rows);
        append_literal(html, "</tbody>\n</table>\n");
    }
    append_function_index(html, page);
    append_literal(html, "</body>\n</html>\n");
    if (page.texts.out_of_memory || page.rows.out_of_memory || page.run.out_of_memory)
        html.out_of_memory = true;
}

void free_binding_page(binding_page& page)
{
    free_document(page.texts);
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
    // Its arrays are filled as far as count and use_count say; clearing them
    // all would cost the run more than drawing the page.
    page.count = 0;
    page.use_count = 0;
    page.texts = {};
    page.rows = {};
    page.rows.may_spill = true;
    page.run = {};
    page.run.may_spill = true;
    page.in_run = false;
    page.steps = 0;
    page.open = false;
    const binding_receiver receiver{
        &page,
        [](void* context, const binding_description& binding) {
            add_page_binding(*static_cast<binding_page*>(context), binding);
            return true;
        },
        [](void* context, const binding_description& binding) {
            add_page_steps(*static_cast<binding_page*>(context), binding);
        },
        [](void* context) { end_page_binding(*static_cast<binding_page*>(context)); }};
    const source_failure failure = walk_file(file_name, mode, receiver).failure;
    if (failure == source_failure::none)
        append_page_html(html, page, file_name, mode);
    free_binding_page(page);
    return failure;
}

int print_html_report(const char* file_name, file_kind mode)
{
    document_buffer html;
    html.may_spill = true;
    const source_failure failure = build_html_page(file_name, mode, html);
    int status = 1;
    if (failure != source_failure::none) {
        report_document_failure(file_name, source_failure_text(failure));
    } else if (html.out_of_memory) {
        report_document_failure(file_name, "out of memory for the page");
    } else if (!finish_document(html)) {
        report_document_failure(file_name, "no room for the page in a temporary file");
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
