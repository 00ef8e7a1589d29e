// Fuzzes the decoding of terminal bytes into keys, fed a byte at a time as the keyboard reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "key_decoding.h"

namespace {

// What any decoding must hold: it takes no more than it was given; it takes
// something whenever waiting could not help (nothing more can arrive, or the
// keyboard's buffer of longest_key_bytes is full), so reading never stalls
// or overflows; and only an escape sequence is more than one byte.
void check(std::span<const std::uint8_t> bytes, bool more_may_follow, key_decoding key)
{
    if (key.length > bytes.size())
        std::abort();
    if (key.length == 0 && !bytes.empty() && (!more_may_follow || bytes.size() >= longest_key_bytes))
        std::abort();
    if (key.length == 0 || bytes[0] == key_escape)
        return;
    if (key.length != 1 || key.code != bytes[0])
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t pending[longest_key_bytes];
    std::size_t pending_count = 0;
    std::size_t taken = 0;
    const auto take = [&](bool more_may_follow) {
        const std::span<const std::uint8_t> bytes(pending, pending_count);
        const key_decoding key = decode_key(bytes, more_may_follow);
        check(bytes, more_may_follow, key);
        for (std::size_t i = key.length; i < pending_count; ++i)
            pending[i - key.length] = pending[i];
        pending_count -= key.length;
        taken += key.length;
        return key.length;
    };
    for (std::size_t i = 0; i < size; ++i) {
        if (pending_count == longest_key_bytes)
            std::abort();
        pending[pending_count++] = data[i];
        while (pending_count > 0 && take(true) > 0) {
        }
    }
    // The wait runs out: whatever is pending is decoded for good.
    while (pending_count > 0)
        take(false);
    if (taken != size)
        std::abort();
    return 0;
}
