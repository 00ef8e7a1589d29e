// The one real file a harness hands to the programs' own open paths, rewritten for every input.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>

// The file lives in a folder of the run's own, made at the first call under
// $TMPDIR, else /dev/shm, else /tmp, and removed when the run ends; a run
// stopped by a finding leaves it behind. One path serves every input, so an
// input costs a rewrite and no new directory entry.
const std::string& scratch_path();

// What the file's status says about its length and times.
struct scratch_status {
    off_t size;
    timespec modified;
    timespec changed;
    timespec accessed;
};

// Makes the scratch file hold exactly these bytes; gives its status then.
scratch_status fill_scratch_file(std::span<const std::uint8_t> bytes);

scratch_status scratch_file_status();

// True when neither the length nor the modification and change times differ;
// with with_access_time, the access time must not have moved either.
bool same_length_and_times(const scratch_status& a, const scratch_status& b, bool with_access_time);

// True when a program that may only read the file left it as filled: the
// same bytes, length and times, the access time included where the system
// lets an owner read without moving it.
bool scratch_file_untouched(std::span<const std::uint8_t> bytes, const scratch_status& filled);

// All of the file's bytes, in a buffer that the next call reuses.
std::span<const std::uint8_t> scratch_file_bytes();

// The lowest descriptor number not in use: a run that closes every file it
// opens leaves it free, and one that leaves a file open holds it. A harness
// finds it before each input, since libFuzzer may open files of its own
// between them, and asks descriptor_free after it.
int lowest_free_descriptor();
bool descriptor_free(int descriptor);
