// Fuzzes optctl's command line: words split at zero bytes; every parse is one mode whose parts agree with the words.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "optctl_command_line.h"
#include "option_table.h"

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// A word the command carries must be one of the words given, not a copy
// that may have gone when they did.
bool points_into(std::string_view part, const std::vector<std::string_view>& words)
{
    for (const std::string_view word : words)
        if (part.data() == word.data() && part.size() == word.size())
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The words stand in one copy of the input, each ended by its zero byte:
    // a string of its own for each word cost more than the parse.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::vector<std::string_view> words;
    std::vector<const char*> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (text[i] == '\0') {
            words.emplace_back(text.data() + start, i - start);
            args.push_back(text.data() + start);
            start = i + 1;
        }
    }

    const optctl_command command = parse_command_line(args);

    bool help_before_end = false;
    bool version_before_end = false;
    for (const std::string_view each : words) {
        if (each == "--")
            break;
        help_before_end = help_before_end || each == "--help";
        version_before_end = version_before_end || each == "--version";
    }
    require((command.mode == command_mode::help) == help_before_end);
    require(command.mode == command_mode::help || (command.mode == command_mode::version) == version_before_end);

    const bool fails = command.mode == command_mode::usage_error || command.mode == command_mode::refused;
    require(fails == (command.problem != command_problem::none));
    const bool names_a_word =
        command.mode == command_mode::refused || command.problem == command_problem::unknown_option;
    require(names_a_word || command.subject.empty());
    if (names_a_word)
        require(points_into(command.subject, words));
    // An unknown option is a word of two dashes before the end of the options.
    if (command.problem == command_problem::unknown_option)
        require(command.subject.starts_with("--") && command.subject != "--");
    require(!command.dry_run || command.mode == command_mode::set);
    require(command.mode == command_mode::set || command.assignment_count == 0);
    require(command.assignment_count <= option_rows.size());
    require(command.mode == command_mode::get || !command.get_row);
    if (command.mode == command_mode::menu || command.mode == command_mode::get || command.mode == command_mode::set)
        require(command.target == "tq.exe" || points_into(command.target, words));
    if (command.get_row)
        require(*command.get_row < option_rows.size());

    std::vector<bool> assigned(option_rows.size());
    for (const option_assignment& assignment : command.given()) {
        require(assignment.row < option_rows.size() && !assigned[assignment.row]);
        assigned[assignment.row] = true;
        require(points_into(assignment.text, words));
        // The assignment reads back as the name and the value's digits.
        const std::string_view text = assignment.text;
        const std::size_t equals = text.find('=');
        require(equals != std::string_view::npos && text.substr(0, equals) == option_rows[assignment.row].name);
        require(std::to_string(assignment.value) == text.substr(equals + 1) ||
                std::strtol(std::string(text.substr(equals + 1)).c_str(), nullptr, 10) == assignment.value);
    }
    return 0;
}
