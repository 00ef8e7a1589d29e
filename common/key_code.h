// A key press as the PC keyboard service reports it, the unit both tools count keys in.
#pragma once

#include <cstdint>

// The scan code in the high byte, the character code in the low byte (0
// when the key types none).
using key_code = std::uint16_t;
