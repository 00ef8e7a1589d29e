// Fuzzes bindlist's command line: any words, split at zero bytes, worked out into what the run asks for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bindlist_command_line.h"

namespace {

bool is(const char* word, const char* option)
{
    return std::strcmp(word, option) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each zero byte ends a word; a shell could hand over any of them. The
    // words stand in one copy of the input, each ended by its zero byte: a
    // string of its own for each word cost more than the parse.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::vector<const char*> argv = {"bindlist"};
    argv.reserve(65);
    std::size_t start = 0;
    for (std::size_t i = 0; i < size && argv.size() < 64; ++i) {
        if (data[i] == 0) {
            argv.push_back(text.data() + start);
            start = i + 1;
        }
    }
    if (argv.size() < 64 && start < size)
        argv.push_back(text.data() + start);
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    const bindlist_command command = parse_command_line(argc, argv.data());
    const bindlist_command again = parse_command_line(argc, argv.data());
    if (command.action != again.action || command.file != again.file || command.form != again.form)
        std::abort();

    // What the words say, worked out here the plain way.
    bool help = false, version = false, json = false, html = false, unknown = false;
    for (int i = 1; i < argc && !is(argv[i], "--"); ++i) {
        help = help || is(argv[i], "--help");
        version = version || is(argv[i], "--version");
        json = json || is(argv[i], "--json");
        html = html || is(argv[i], "--html");
        unknown = unknown || (std::strncmp(argv[i], "--", 2) == 0 && !is(argv[i], "--help") &&
                              !is(argv[i], "--version") && !is(argv[i], "--json") && !is(argv[i], "--html"));
    }
    // An unknown option is a usage error in every form, after --help and --version.
    if (unknown && !help && !version && (command.action != command_action::usage_error || command.word == nullptr))
        std::abort();
    const command_action expected_first = help ? command_action::help : command_action::version;
    if ((help || version) != (command.action == command_action::help || command.action == command_action::version))
        std::abort();
    if ((help || version) && command.action != expected_first)
        std::abort();
    if (!help && !version && json && html && command.action != command_action::usage_error)
        std::abort();
    // The old forms never meet a usage error of the new ones, nor the new forms an old answer.
    const bool old_answer = command.action == command_action::old_usage || command.action == command_action::old_switch_count;
    if (old_answer && (json || html || help || version))
        std::abort();
    if ((command.action == command_action::usage_error) != (command.reason != nullptr))
        std::abort();
    if (command.action == command_action::report) {
        // The file is one of the words, and never an option before "--".
        bool found = false;
        bool ended = false;
        for (int i = 1; i < argc; ++i) {
            if (argv[i] == command.file) {
                found = true;
                if (!ended && (is(argv[i], "--help") || is(argv[i], "--version") || is(argv[i], "--json") ||
                               is(argv[i], "--html") || is(argv[i], "--")))
                    std::abort();
            }
            ended = ended || is(argv[i], "--");
        }
        if (!found)
            std::abort();
        if ((command.form == report_form::json) != json || (command.form == report_form::html) != (html && !json))
            std::abort();
    }
    return 0;
}
