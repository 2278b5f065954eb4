// X12 segments: elements, fixed widths, placeholders and the refusal of what would change the
// structure of a file.

#include <gtest/gtest.h>

#include "efile/x12/x12segment.h"

namespace {

TEST(efile_X12Segment, BuildsElementsInOrder) {
    X12Segment seg("ISA");
    seg.Add("00").Field("AB", 5).Number(42, 9).Whole(7).Placeholder(3).SubElementSeparator();
    ASSERT_TRUE(seg.ok());
    EXPECT_EQ(seg.Finish(), "ISA*00*AB   *000000042*7*!!!*:\r");
    EXPECT_EQ(X12Segment("SE").Field("TOOLONG", 3).Finish(), "SE*TOO\r");
    EXPECT_EQ(X12Segment("GE").Add("").Finish(), "GE*\r");
}

TEST(efile_X12Segment, RefusalIsStickyAndYieldsNothing) {
    for (const char* text : {"A*B", "A:B", "A\rB", "A\nB", "*", ":"}) {
        X12Segment seg("REF");
        seg.Add(text).Add("fine");
        EXPECT_FALSE(seg.ok()) << text;
        EXPECT_EQ(seg.Finish(), "") << text;
        EXPECT_FALSE(X12ElementIsClean(text)) << text;
    }
    EXPECT_FALSE(X12Segment("AK1").Number(1234567890, 9).ok());
    EXPECT_FALSE(X12Segment("AK1").Number(-1, 9).ok());
    EXPECT_FALSE(X12Segment("GE").Whole(-1).ok());
    EXPECT_FALSE(X12Segment("A*B").ok());
    EXPECT_FALSE(X12Segment("").ok());
    EXPECT_TRUE(X12ElementIsClean("REVCAN  01-2"));
}

}  // namespace
