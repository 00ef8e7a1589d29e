// Fuzzes the single-key report of every kind, from opening the file on, with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "key_set_table.h"
#include "scratch_file.h"
#include "binding_listing.h"
#include "single_key_file.h"

namespace {

const key_set_storage empty_table{};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const scratch_status filled = fill_scratch_file(bytes);
    const int free_descriptor = lowest_free_descriptor();
    const int status = list_single_key_file(scratch_path().c_str());
    // Opened for updating, the file is still only read: it keeps its bytes
    // and times, and is closed again.
    if (!scratch_file_untouched(bytes, filled) || !descriptor_free(free_descriptor))
        std::abort();
    // This mode loads no table, and the report must leave it empty.
    if ((status != 0 && status != 1) || std::memcmp(&key_set_table, &empty_table, sizeof empty_table) != 0)
        std::abort();
    return 0;
}
