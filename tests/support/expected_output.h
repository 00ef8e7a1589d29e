// What optctl prints, built from the option values, for comparing runs byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline const std::string banner = "Tarvo Options Control Utility v3.10\nRewritten for " PLATFORM_NAME " systems\n";

// One showing of the menu with the words as stored (shown signed).
inline std::string menu(const std::array<std::int16_t, 5>& shown)
{
    return "\nSelect An option:\n"
           "A. Bucketsize            (2-16)             [" + std::to_string(shown[0]) + "]   (bytes)\n"
           "B. # of Buckets          (1-15)             [" + std::to_string(shown[1]) + "]   (bytes)\n"
           "C. SKRIB Stack Size      (25-5000)          [" + std::to_string(shown[2]) + "]   (items)\n"
           "D. SKRIB # of Variables  (100-5000)         [" + std::to_string(shown[3]) + "]   (variables)\n"
           "E. SKRIB # of Functions  (100-4000)         [" + std::to_string(shown[4]) + "]   (functions)\n"
           "\nReturn to Save\nEscape to Abort\n";
}

inline std::string prompt(char letter)
{
    return std::string("\nNew Value for Option [") + letter + "]? ";
}
