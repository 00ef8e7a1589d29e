// bindlist's long documents when their temporary file cannot be made or cannot take them: one line, status 1, nothing on standard output.
#include <gtest/gtest.h>

#include "long_document.h"

namespace {

// Some 4 MB of document, beyond what a document keeps in memory.
constexpr std::size_t pairs = 80000;

// Some 3 MB of keystrokes in one run, which the page gathers in a temporary
// file of its own beyond what a file size limit of 1 MiB lets it write.
std::string long_run_text()
{
    return one_run_single_key_text({'a', 'b'}, 1500000);
}

TEST(DocumentSpillFailure, NoRoomForTheTemporaryFileWritesNothing)
{
    temp_dir dir;
    dir.write("long.key", long_single_key_text(pairs));
    dir.write("run.key", long_run_text());
    const struct {
        const char* name;
        std::string tmpdir;
        long max_file_size;
    } cases[] = {
        {"a temporary folder that does not exist", "TMPDIR=" + (dir.path() / "none").string(), -1},
        {"a file size limit the temporary file meets", "TMPDIR=" + dir.path().string(), 1L << 20},
    };
    for (const auto& c : cases) {
        const struct {
            const char* form;
            const char* file;
            const char* what;
        } runs[] = {
            {"--json", "long.key", "the document"},
            {"--html", "long.key", "the page"},
            {"--html", "run.key", "the page"},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(c.name) + " " + run.form + " " + run.file);
            run_options options;
            options.environment = {c.tmpdir};
            const program_result result = run_program(
                BINDLIST_PATH, {{run.form, "-s", run.file}, "", dir.path().string(), c.max_file_size}, options);
            EXPECT_EQ(result.signal, 0);
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_TRUE(result.printed.empty()) << result.printed.size() << " bytes";
            EXPECT_EQ(result.err, std::string("bindlist: \"") + run.file + "\": no room for " + run.what +
                                      " in a temporary file\n");
        }
    }
    // With room, the same file is written whole, and leaves no file behind.
    run_options options;
    options.environment = {"TMPDIR=" + dir.path().string()};
    const program_result result =
        run_program(BINDLIST_PATH, {{"--json", "-s", "long.key"}, "", dir.path().string()}, options);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(result.printed == long_json_document("long.key", pairs)) << result.printed.size() << " bytes";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u) << "only long.key and run.key";
}

}  // namespace
