// Writes the table at capacity to the file named, for timing whole bindlist runs.
#include <cstdio>
#include <string>

#include "full_table.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_full_table FILE.set\n");
        return 2;
    }
    const std::string bytes = key_set_bytes(full_table());
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
