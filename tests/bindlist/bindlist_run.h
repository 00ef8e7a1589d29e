// The built bindlist as the end-to-end tests run it: its banner and usage text, report fields, and a fixture with a directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_set_writer.h"
#include "run_program.h"
#include "temp_dir.h"

inline const std::string banner = "Tarvo 3.10 Programmer's Text Editor\n"
                                  "Bindlist Program\n"
                                  PLATFORM_NAME " edition, from the Tarvo tools project\n"
                                  "\n";

inline const std::string usage = "Usage:\n"
                                 "\tInfo on single_key_save macro file\n"
                                 "\t\tBINDLIST -s [single_key_save macro filename] \n"
                                 "\tInfo on keystroke in .SET table\n"
                                 "\t\tBINDLIST [.SET table] \n\n";

// The table's capacities, spelled out here so that a change to them shows.
inline constexpr int max_rows = 500;
inline constexpr std::uint16_t max_words = 5050;

inline constexpr int report_ran = 0;
inline constexpr int file_unusable = 1;
inline constexpr int wrong_arguments = 2;

// The line on standard error of a listing that ends after its heading.
inline std::string failure_line(const std::string& file, const std::string& why)
{
    return "bindlist: " + file + ": " + why + "\n";
}

inline const std::string no_such_file = "cannot be opened for reading: No such file or directory";

// The name as a report line begins: filled out to 30 columns, then a blank.
inline std::string field(const std::string& name)
{
    return name + std::string(name.size() < 30 ? 30 - name.size() : 0, ' ') + " ";
}

class Bindlist : public testing::Test {
protected:
    program_result run(const std::vector<std::string>& args)
    {
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        return run_program(BINDLIST_PATH, how);
    }

    // Runs bindlist for a document, whose line ends are a line feed alone on every platform.
    program_result run_document(const std::vector<std::string>& args)
    {
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        run_options options;
        options.output_line_ends_plain = true;
        return run_program(BINDLIST_PATH, how, options);
    }

    // Runs bindlist and checks everything after the banner, the exit status
    // and standard error: nothing, or the one line of a failure.
    void expect_run(const std::vector<std::string>& args, const std::string& after_banner, int status,
                    const std::string& err = "")
    {
        const program_result result = run(args);
        EXPECT_EQ(result.out, banner + after_banner);
        EXPECT_EQ(result.exit_status, status);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.err, err);
    }

    struct single_key_case {
        const char* what;
        std::string text;
        std::string after_heading;
        int status;
    };

    // Runs bindlist -s on each case's text and checks what follows the
    // heading; a file without a report lacks its five leading numbers.
    void expect_single_key_reports(const std::vector<single_key_case>& cases)
    {
        for (const single_key_case& c : cases) {
            SCOPED_TRACE(c.what);
            dir.write("one.key", c.text);
            const std::string why = "not a single-key file: its five leading numbers are missing";
            expect_run({"-s", "one.key"}, "Single Key Save of [one.key]\n" + c.after_heading, c.status,
                       c.status == report_ran ? "" : failure_line("one.key", why));
        }
    }

    // Runs bindlist with its standard output sent where output says.
    program_result run_with_output(const std::vector<std::string>& args, output_target output)
    {
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        run_options options;
        options.standard_output = output;
        return run_program(BINDLIST_PATH, how, options);
    }

    // Runs bindlist as run does, killed should it take longer than a second.
    program_result run_within_a_second(const std::vector<std::string>& args)
    {
        program_run how;
        how.args = args;
        how.working_directory = dir.path().string();
        run_options options;
        options.timeout_ms = 1000;
        const program_result result = run_program(BINDLIST_PATH, how, options);
        EXPECT_FALSE(result.timed_out) << "still running after a second";
        return result;
    }

    // Reports short and long for the runs whose output cannot be written:
    // one.set, full.set (500 rows, more than any output buffer) and one.key.
    void write_report_files();

    temp_dir dir;
};

inline key_set_image one_binding_table()
{
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}};
    return image;
}

inline void Bindlist::write_report_files()
{
    key_set_image full;
    for (std::uint16_t row = 0; row < max_rows; ++row)
        full.bindings.push_back({static_cast<std::uint16_t>(0x1E61 + row), 0, 0, 0, 10004});
    dir.write("full.set", key_set_bytes(full));
    dir.write("one.set", key_set_bytes(one_binding_table()));
    dir.write("one.key", single_key_text({0x3B00, 0, 0, 1, 0, 10004, 'a', 0}));
}
