// The shared libraries the built bindlist asks the loader for: the C library and nothing else.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if __has_include(<elf.h>)
#include <elf.h>
#define HAVE_ELF_H 1
#endif

namespace {

#ifdef HAVE_ELF_H

struct elf64 {
    using header = Elf64_Ehdr;
    using segment = Elf64_Phdr;
    using dynamic = Elf64_Dyn;
};
struct elf32 {
    using header = Elf32_Ehdr;
    using segment = Elf32_Phdr;
    using dynamic = Elf32_Dyn;
};

// Copies a T out of the file at offset, or says the file is too short for it.
template <typename T>
bool read_at(const std::string& file, std::size_t offset, T& value)
{
    if (offset > file.size() || file.size() - offset < sizeof value)
        return false;
    std::memcpy(&value, file.data() + offset, sizeof value);
    return true;
}

// The DT_NEEDED names of the dynamic section, in the program's own byte order
// (the test runs where the program was built). The string table is found by
// its address, which the loadable segments map back to a file offset.
template <typename elf>
bool needed_libraries(const std::string& file, std::vector<std::string>& needed)
{
    typename elf::header header{};
    if (!read_at(file, 0, header))
        return false;
    std::vector<typename elf::segment> segments(header.e_phnum);
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!read_at(file, header.e_phoff + i * header.e_phentsize, segments[i]))
            return false;
    std::vector<std::size_t> name_offsets;
    std::size_t strings_address = 0;
    bool have_strings = false;
    for (const auto& segment : segments) {
        if (segment.p_type != PT_DYNAMIC)
            continue;
        for (std::size_t at = segment.p_offset; at < segment.p_offset + segment.p_filesz; at += sizeof(typename elf::dynamic)) {
            typename elf::dynamic entry{};
            if (!read_at(file, at, entry))
                return false;
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_NEEDED)
                name_offsets.push_back(entry.d_un.d_val);
            if (entry.d_tag == DT_STRTAB) {
                strings_address = entry.d_un.d_ptr;
                have_strings = true;
            }
        }
    }
    if (name_offsets.empty())
        return true;  // linked statically: the loader is asked for nothing
    if (!have_strings)
        return false;
    for (const auto& segment : segments) {
        if (segment.p_type != PT_LOAD || strings_address < segment.p_vaddr ||
            strings_address >= segment.p_vaddr + segment.p_filesz)
            continue;
        const std::size_t strings = strings_address - segment.p_vaddr + segment.p_offset;
        for (const std::size_t name : name_offsets) {
            if (strings + name >= file.size())
                return false;
            needed.emplace_back(file.c_str() + strings + name);
        }
        return true;
    }
    return false;
}

#endif

TEST(RuntimeLibraries, BindlistNeedsTheCLibraryAlone)
{
#ifndef HAVE_ELF_H
    GTEST_SKIP() << "not an ELF system";
#else
    std::ifstream in(BINDLIST_PATH, std::ios::binary);
    ASSERT_TRUE(in) << BINDLIST_PATH;
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(file.size(), std::size_t{EI_NIDENT});
    ASSERT_EQ(file.compare(0, SELFMAG, ELFMAG), 0) << "not an ELF file";
    std::vector<std::string> needed;
    const bool read = file[EI_CLASS] == ELFCLASS64 ? needed_libraries<elf64>(file, needed)
                                                   : needed_libraries<elf32>(file, needed);
    ASSERT_TRUE(read) << "a dynamic section that cannot be read";
    // A start that loads libstdc++ (and with it libm and libgcc_s) costs
    // bindlist more than its whole report takes to write.
    for (const std::string& library : needed)
        EXPECT_EQ(library.rfind("libc.", 0), 0u) << "bindlist needs " << library;
#endif
}

}  // namespace
