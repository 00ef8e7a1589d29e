// Fuzzes the single-key reader and its report, of every kind, with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "key_set_table.h"
#include "single_key_file.h"

namespace {

const key_set_storage empty_table{};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Opened for reading only, nothing writes to the fuzzer's bytes.
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        std::abort();
    const int status = report_single_key(file);
    std::fclose(file);
    // This mode loads no table, and the report must leave it empty.
    if ((status != 0 && status != 1) || std::memcmp(&key_set_table, &empty_table, sizeof empty_table) != 0)
        std::abort();
    return 0;
}
