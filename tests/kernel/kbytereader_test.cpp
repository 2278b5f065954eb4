// The stream over bytes in memory.
#include "kernel/kbytereader.h"

#include <gtest/gtest.h>

#include "kernel/kflagtype.h"

namespace {

TEST(kernel_ByteReader, ReadsLittleEndianAndStopsAtTheEnd) {
    const uint8_t bytes[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 3, 'a', 'b', 'c', 0xFF};
    // The block holds a word, a long and a string whose length byte 3 precedes its text: 2 + 4 + 1
    // + 3 = 10 bytes, so the trailing 0xFF at index 10 is left for the short read.
    KByteReader r(bytes, sizeof bytes);
    uint16_t w = 0;
    uint32_t l = 0;
    KString s;
    ASSERT_TRUE(r.ReadWord(&w) && r.ReadLong(&l) && r.ReadString(s));
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, 0x12345678u);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(r.Tell(), 10);
    EXPECT_EQ(r.ReadWord(&w), 0);  // one byte left: a short read
    EXPECT_TRUE(r.eof());
    EXPECT_TRUE(r.good());
    // The failed ReadWord used up the single byte it found.
    EXPECT_EQ(r.Left(), 0u);

    r.Seek(6, 0);  // clears eof
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.GetChar(), 3);
    // Origin 2 counts from the end, so -1 lands on index 10. The 0xFF there comes back as 255,
    // distinct from the -1 of the end.
    r.Seek(-1, 2);
    EXPECT_EQ(r.GetChar(), 0xFF);
    EXPECT_EQ(r.GetChar(), -1);
    EXPECT_TRUE(r.eof());
    char none[1];
    EXPECT_EQ(r.Read(none, 0), 1);  // nothing asked, nothing missing
    r.Seek(1, 2);                   // outside the block
    EXPECT_TRUE(r.bad());

    KByteReader empty(nullptr, 0);
    EXPECT_EQ(empty.Read(none, 0), 1);
    EXPECT_EQ(empty.ReadByte(none), 0);
}

TEST(kernel_ByteReader, NeverWrites) {
    const uint8_t bytes[] = {1, 2};
    KByteReader r(bytes, sizeof bytes);
    const uint16_t w = 7;
    EXPECT_EQ(r.WriteWord(&w), 0);
    EXPECT_TRUE(r.bad());
    // A fresh reader, because r is already bad and would hide whether PutChar sets the state
    // itself.
    KByteReader p(bytes, sizeof bytes);
    EXPECT_EQ(p.PutChar('x'), -1);
    EXPECT_TRUE(p.bad());
    EXPECT_EQ(bytes[0], 1);
}

}  // namespace
