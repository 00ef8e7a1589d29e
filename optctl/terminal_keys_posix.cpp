// Key presses assembled from the bytes of a terminal, a lone Escape told from the start of a sequence by how soon the next byte comes.
#include "terminal_keys.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace {

// A lone Escape byte is told from the start of a sequence by what follows it
// within this time; terminals send a sequence in one burst.
constexpr int escape_wait_ms = 100;

// Once the terminal hangs up nothing more is read from it: a broken stream
// gives no keys and no lines.
bool terminal_ended = false;

// Bytes read from the terminal that are not yet a whole key.
std::uint8_t pending[longest_key_bytes];
std::size_t pending_count = 0;

long long monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

enum class byte_wait { got_byte, timed_out, input_ended };

// Waits for one byte of the terminal, for ever when wait_ms is negative. A
// signal that interrupts the wait does not start it anew: the time left goes on.
byte_wait read_terminal_byte(int fd, int wait_ms, std::uint8_t& byte)
{
    const long long deadline = monotonic_ms() + wait_ms;
    for (;;) {
        int timeout = -1;
        if (wait_ms >= 0) {
            const long long left = deadline - monotonic_ms();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd terminal{fd, POLLIN, 0};
        const int ready = poll(&terminal, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return byte_wait::input_ended;
        if (ready == 0)
            return byte_wait::timed_out;
        // One byte at a time: what is not read yet waits in the terminal,
        // which keeps it while the program is stopped.
        const ssize_t got = read(fd, &byte, 1);
        if (got == 1)
            return byte_wait::got_byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return byte_wait::input_ended;
    }
}

key_code take_pending(key_decoding key)
{
    for (std::size_t i = key.length; i < pending_count; ++i)
        pending[i - key.length] = pending[i];
    pending_count -= key.length;
    return key.code;
}

}  // namespace

bool next_terminal_key(int fd, key_code& key)
{
    for (;;) {
        const std::span<const std::uint8_t> bytes(pending, pending_count);
        if (terminal_ended) {
            if (pending_count == 0)
                return false;
            key = take_pending(decode_key(bytes, false));
            return true;
        }
        const key_decoding decoded = decode_key(bytes, true);
        if (decoded.length > 0) {
            key = take_pending(decoded);
            return true;
        }
        std::uint8_t byte = 0;
        switch (read_terminal_byte(fd, pending_count == 0 ? -1 : escape_wait_ms, byte)) {
        case byte_wait::got_byte:
            pending[pending_count++] = byte;
            break;
        case byte_wait::timed_out:
            key = take_pending(decode_key(bytes, false));
            return true;
        case byte_wait::input_ended:
            terminal_ended = true;
            break;
        }
    }
}
