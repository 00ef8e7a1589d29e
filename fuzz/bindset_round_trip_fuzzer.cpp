// Fuzzes bindset's decompile of any bytes, then its compile: a table comes back byte for byte, as bindlist reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_decode.h"
#include "file_encode.h"
#include "key_source.h"
#include "little_endian.h"
#include "source_parse.h"
#include "source_print.h"
#include "write_check.h"

namespace {

// The bytes of a table as bindlist reads them: those its counts name past the
// end of the file are zeros.
std::vector<std::uint8_t> as_loaded(std::span<const std::uint8_t> bytes)
{
    const auto rows = static_cast<std::int16_t>(le16_at(bytes, 2)) + 1;
    const auto words = static_cast<std::int16_t>(le16_at(bytes, 4)) + 1;
    const std::size_t counted = bindings_offset + binding_size * static_cast<std::size_t>(rows) +
                                2 * static_cast<std::size_t>(words);
    std::vector<std::uint8_t> loaded(bytes.begin(), bytes.end());
    if (loaded.size() < counted)
        loaded.resize(counted, 0);
    return loaded;
}

// Decompile, then compile what it printed: the source must be accepted and
// give back the file's own bytes.
std::vector<std::uint8_t> round_trip(const key_source& decoded, source_form form)
{
    const std::string text = print_source(decoded);
    key_source source;
    diagnostics found;
    if (!parse_source(text, form, source, found))
        std::abort();
    std::vector<std::uint8_t> bytes = encode_source(source);
    if (!check_written(bytes, source).empty())
        std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    key_source table;
    diagnostics table_found;
    if (decode_table(bytes, table, table_found) && round_trip(table, source_form::table) != as_loaded(bytes))
        std::abort();

    // A single-key file in any spelling comes back in the form compile writes,
    // which then comes back byte for byte.
    key_source single_key;
    diagnostics single_key_found;
    if (decode_single_key(bytes, single_key, single_key_found)) {
        const std::vector<std::uint8_t> written = round_trip(single_key, source_form::single_key);
        key_source again;
        diagnostics again_found;
        if (!decode_single_key(written, again, again_found) || round_trip(again, source_form::single_key) != written)
            std::abort();
    }
    return 0;
}
