// The keyboard map: one self-contained HTML page that draws the bindings of a file on a keyboard and lists them in a table.
#include "binding_html.h"

#include "html_text.h"
#include "key_names.h"

namespace {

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

void append_code(std::string& html, const char* bytes, std::size_t size)
{
    html += "<code>";
    append_html_text(html, bytes, size);
    html += "</code>";
}

void end_run(binding_page& page)
{
    append_html_text(page.rows, page.run.data(), page.run.size());
    page.rows += "</code></li>\n";
    page.run.clear();
    page.in_run = false;
}

void add_steps(binding_page& page, const binding_description& binding)
{
    for (std::size_t i = 0; i < binding.step_count; ++i) {
        const binding_step& step = binding.steps[i];
        if (step.kind == step_kind::keystrokes && step.continued_from_last_piece) {
            page.run.append(step.keystrokes.bytes, step.keystrokes.size);
        } else {
            page.rows += page.steps == 0 ? "<ol class=\"steps\">\n<li>" : "<li>";
            ++page.steps;
            if (step.kind == step_kind::keystrokes) {
                page.rows += "Keystrokes <code>";
                page.run.assign(step.keystrokes.bytes, step.keystrokes.size);
                page.in_run = true;
            } else {
                page.rows += step.kind == step_kind::function ? "Function " : "Key ";
                append_code(page.rows, step.name, std::char_traits<char>::length(step.name));
                page.rows += "</li>\n";
            }
        }
        // A run is written once it is whole, so that a character cut in two
        // by the pieces still reads as one.
        if (step.kind == step_kind::keystrokes && !step.continues_in_next_piece)
            end_run(page);
    }
}

void append_count(std::string& html, std::size_t count, const char* one, const char* more)
{
    html += std::to_string(count);
    html += count == 1 ? one : more;
}

}  // namespace

void add_page_binding(binding_page& page, const binding_description& binding)
{
    const kind_words& words = words_of(binding.kind);
    map_binding line;
    char first_key[key_sequence_name_size];
    key_sequence_name(first_key, binding.codes[0], 0, 0);
    line.first_key = first_key;
    line.kind = binding.kind;
    append_html_text(line.title, binding.keys);
    line.title += " \xE2\x80\x94 ";
    line.title += words.shown;

    std::string& rows = page.rows;
    rows += "<tr class=\"";
    rows += kind_class(binding.kind);
    rows += "\"><td>";
    append_code(rows, binding.keys, std::char_traits<char>::length(binding.keys));
    rows += "</td><td>";
    rows += words.shown;
    rows += "</td><td>";
    page.steps = 0;
    page.run.clear();
    page.in_run = false;
    switch (binding.kind) {
    case binding_kind::function:
        line.title += " '";
        append_html_text(line.title, binding.function);
        line.title += '\'';
        append_code(rows, binding.function, std::char_traits<char>::length(binding.function));
        break;
    case binding_kind::character: {
        const char typed = static_cast<char>(binding.character);
        line.title += " '";
        append_html_text(line.title, &typed, 1);
        line.title += '\'';
        append_code(rows, &typed, 1);
        break;
    }
    case binding_kind::skrib:
        line.title += " '";
        append_html_text(line.title, binding.skrib.bytes, binding.skrib.size);
        line.title += '\'';
        append_code(rows, binding.skrib.bytes, binding.skrib.size);
        break;
    case binding_kind::macro:
    case binding_kind::recorded:
        add_steps(page, binding);
        break;
    case binding_kind::unknown:
        line.title += ' ';
        line.title += std::to_string(binding.kind_code);
        rows += "kind word ";
        rows += std::to_string(binding.kind_code);
        break;
    }
    page.map.push_back(std::move(line));
}

void add_page_steps(binding_page& page, const binding_description& binding)
{
    add_steps(page, binding);
}

void end_page_binding(binding_page& page)
{
    map_binding& line = page.map.back();
    if (line.kind == binding_kind::macro || line.kind == binding_kind::recorded) {
        // A run the last piece left open is ended by the end of the list.
        if (page.in_run)
            end_run(page);
        line.title += ", ";
        append_count(line.title, page.steps, " step", " steps");
        page.rows += page.steps == 0 ? "no steps" : "</ol>";
    }
    page.rows += "</td></tr>\n";
}

std::string page_html(const binding_page& page, const char* file_name, file_mode mode)
{
    std::string html = page_head_start;
    append_html_text(html, file_name);
    html += "</title>\n";
    html += page_style;
    html += "<body>\n<h1>Key bindings of <code>";
    append_html_text(html, file_name);
    html += "</code></h1>\n<p>";
    append_count(html, page.map.size(), " binding", " bindings");
    html += mode == file_mode::table ? " in this key set table." : " in this single-key file.";
    html += " Each key that starts a binding has the colour of its kind; the name of every binding that starts"
            " there shows when the pointer rests on it.</p>\n";
    html += "<ul class=\"legend\">\n";
    for (const kind_words& words : kinds) {
        std::size_t count = 0;
        for (const map_binding& line : page.map)
            count += line.kind == words.kind;
        html += "<li class=\"";
        html += kind_class(words.kind);
        html += "\">";
        html += words.shown;
        html += ": ";
        html += words.meaning;
        html += " (";
        html += std::to_string(count);
        html += ")</li>\n";
    }
    html += "<li class=\"free\">Starts no binding</li>\n</ul>\n";
    append_keyboard_maps(html, page.map);
    html += "<h2>Every binding</h2>\n";
    if (page.map.empty()) {
        html += "<p>The file holds no binding.</p>\n";
    } else {
        html += "<table>\n<thead><tr><th>Keys</th><th>Kind</th><th>What it does</th></tr></thead>\n<tbody>\n";
        html += page.rows;
        html += "</tbody>\n</table>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

source_failure build_binding_page(const char* file_name, file_mode mode, std::string& html)
{
    binding_page page;
    if (mode == file_mode::table) {
        const source_failure failure = load_table_source(file_name);
        if (failure != source_failure::none)
            return failure;
        const int count = table_binding_count();
        for (int position = 0; position < count; ++position) {
            add_page_binding(page, describe_table_binding(position));
            end_page_binding(page);
        }
    } else {
        single_key_walk walk;
        source_failure failure = open_single_key_source(file_name, walk);
        if (failure != source_failure::none)
            return failure;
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
        if (failure != source_failure::none)
            return failure;
    }
    html = page_html(page, file_name, mode);
    return source_failure::none;
}
