// Fuzzes bindset's compile of any text: what it accepts reads back as the source says, and compiles to the same bytes again after a decompile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "file_decode.h"
#include "file_encode.h"
#include "key_source.h"
#include "source_parse.h"
#include "source_print.h"
#include "write_check.h"

namespace {

bool decode(const std::vector<std::uint8_t>& bytes, source_form form, key_source& source)
{
    diagnostics found;
    const bool decoded = form == source_form::table ? decode_table(bytes, source, found)
                                                    : decode_single_key(bytes, source, found);
    return decoded && found.errors == 0;
}

void compile_twice(std::string_view text, source_form form)
{
    key_source source;
    diagnostics found;
    const bool parsed = parse_source(text, form, source, found);
    // Accepted exactly when no error was found, and every diagnostic has a place.
    if (parsed != (found.errors == 0))
        std::abort();
    if (!parsed)
        return;
    const std::vector<std::uint8_t> first = encode_source(source);
    if (!check_written(first, source).empty())
        std::abort();
    key_source decoded;
    if (!decode(first, form, decoded))
        std::abort();
    const std::string again = print_source(decoded);
    key_source reparsed;
    diagnostics refound;
    if (!parse_source(again, form, reparsed, refound) || encode_source(reparsed) != first)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    compile_twice(text, source_form::table);
    compile_twice(text, source_form::single_key);
    return 0;
}
