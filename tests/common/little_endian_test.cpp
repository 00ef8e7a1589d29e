/*
 * Checks the edges of 16-bit little-endian access on three-byte arrays: bytes missing past the end
 * read as zero, and a write that does not fit whole returns false and changes nothing.
 */
#include "little_endian.h"

#include <array>
#include <gtest/gtest.h>

TEST(LittleEndian, ReadsLowByteFirstAndZeroPastTheEnd)
{
    const std::array<std::uint8_t, 3> bytes{0x36, 0x01, 0xFF};
    EXPECT_EQ(le16_at(bytes, 0), 310);
    EXPECT_EQ(le16_at(bytes, 1), 0xFF01);
    EXPECT_EQ(le16_at(bytes, 2), 0x00FF);  // high byte lies past the end
    EXPECT_EQ(le16_at(bytes, 3), 0);
    // The largest index makes index + 1 wrap to 0, so a bounds check built on that sum would let
    // it through.
    EXPECT_EQ(le16_at(bytes, static_cast<std::size_t>(-1)), 0);
}

TEST(LittleEndian, WritesOnlyWhereBothBytesFit)
{
    std::array<std::uint8_t, 3> bytes{};
    EXPECT_TRUE(put_le16(bytes, 1, 0xABCD));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 3>{0x00, 0xCD, 0xAB}));
    EXPECT_FALSE(put_le16(bytes, 2, 0x1111));
    EXPECT_FALSE(put_le16(bytes, 5, 0x1111));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 3>{0x00, 0xCD, 0xAB}));
}
