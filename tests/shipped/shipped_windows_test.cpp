// Where the checks of the manual pages and the bash completion stand on Windows: they run mandoc and bash, which only the POSIX host has.
#include <gtest/gtest.h>

namespace {

constexpr const char* host_programs_only =
    "runs mandoc or bash, programs of the POSIX host that a Windows program cannot start; the POSIX build checks "
    "the same pages and completion";

TEST(ManualPages, QuoteEveryMessageAsTheProgramsPrintIt)
{
    GTEST_SKIP() << host_programs_only;
}

TEST(ManualPages, InstalledPagesNameTheToolsAndTheirVersionInTheFooter)
{
    GTEST_SKIP() << host_programs_only;
}

TEST(ManualPages, FileFormatsPageListsEveryKeyAndFunctionCodeAsTheProgramKnowsThem)
{
    GTEST_SKIP() << host_programs_only;
}

TEST(BashCompletion, EachProgramIsCompletedWithFileNamesQuoted)
{
    GTEST_SKIP() << host_programs_only << "; Windows has no bash completion";
}

TEST(BashCompletion, OffersWhatEachPlaceOnTheCommandLineTakes)
{
    GTEST_SKIP() << host_programs_only << "; Windows has no bash completion";
}

}  // namespace
