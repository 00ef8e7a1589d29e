// Files opened onto standard input, output or error are moved above them, or given up when no number is left there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "standard_descriptors.h"
#include "temp_dir.h"

namespace {

bool is_open(int descriptor)
{
    return fcntl(descriptor, F_GETFD) != -1;
}

// The test program's own standard descriptor, set aside while the test
// closes it and put back at the end.
class set_aside {
public:
    explicit set_aside(int descriptor) : descriptor_(descriptor), kept_(fcntl(descriptor, F_DUPFD_CLOEXEC, 10))
    {
        close(descriptor_);
    }
    ~set_aside()
    {
        dup2(kept_, descriptor_);
        close(kept_);
    }
    set_aside(const set_aside&) = delete;
    set_aside& operator=(const set_aside&) = delete;

private:
    int descriptor_;
    int kept_;
};

// Each of the three closed alone, and all of them: the file, opened onto
// the lowest, must not move onto another free one.
TEST(StandardDescriptors, AFileOpenedOntoOneIsMovedAboveThem)
{
    temp_dir dir;
    const std::string path = dir.write("file", "bytes");
    for (const std::vector<int>& closing : std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 1, 2}}) {
        const int lowest = closing.front();
        SCOPED_TRACE(testing::PrintToString(closing));
        int moved = -1;
        bool landed = false;
        bool left_free = true;
        {
            std::vector<std::unique_ptr<set_aside>> closed;
            for (const int standard : closing)
                closed.push_back(std::make_unique<set_aside>(standard));
            const int opened = open(path.c_str(), O_RDONLY);
            landed = opened == lowest;
            moved = above_standard_descriptors(opened);
            for (const int standard : closing)
                left_free = left_free && !is_open(standard);
        }
        EXPECT_TRUE(landed) << "the open did not take the free number, so nothing was tried";
        EXPECT_GT(moved, 2);
        EXPECT_TRUE(left_free) << "a number that was free is taken";
        char read_back[8] = {};
        EXPECT_EQ(pread(moved, read_back, sizeof read_back, 0), 5);
        EXPECT_EQ(std::string(read_back), "bytes");
        EXPECT_NE(fcntl(moved, F_GETFD) & FD_CLOEXEC, 0);
        close(moved);
    }
}

TEST(StandardDescriptors, OthersAreLeftAsTheyAre)
{
    temp_dir dir;
    const int opened = open(dir.write("file", "").c_str(), O_RDONLY);
    ASSERT_GT(opened, 2);
    EXPECT_EQ(above_standard_descriptors(opened), opened);
    EXPECT_TRUE(is_open(opened));
    close(opened);
    EXPECT_EQ(above_standard_descriptors(-1), -1);
}

// With no number allowed above 2, the file is closed rather than left
// where output would land in it.
TEST(StandardDescriptors, NoNumberAboveThemGivesTheFileUp)
{
    temp_dir dir;
    const std::string path = dir.write("file", "");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    int moved = 0;
    bool left_free = false;
    {
        const set_aside closed(STDIN_FILENO);
        const int opened = open(path.c_str(), O_RDONLY);
        rlimit three = before;
        three.rlim_cur = 3;
        setrlimit(RLIMIT_NOFILE, &three);
        moved = opened == STDIN_FILENO ? above_standard_descriptors(opened) : -2;
        setrlimit(RLIMIT_NOFILE, &before);
        left_free = !is_open(STDIN_FILENO);
    }
    EXPECT_EQ(moved, -1);
    EXPECT_TRUE(left_free);
}

}  // namespace
