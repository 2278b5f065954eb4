// The lists the communication program leaves behind.

#include <gtest/gtest.h>

#include "efile/core/filelists.h"
#include "tests/efile/efiling_test_util.h"

namespace {

std::vector<std::string> Texts(const tk::StringList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.Entries())
        out.push_back(e.text);
    return out;
}

class efile_FileLists : public efiletest::WorkDirTest {};

TEST_F(efile_FileLists, EntriesOfTheSectionUpToTheFirstOtherLine) {
    Write("FILERECV.INI",
          "; written by the communication program\r\n"
          "1=C:\\BEFORE\\HEADER.ACK\r\n"
          "[FileReceived]\r\n"
          "1=C:\\EFILE\\DOWN\\A0000001.ACK\r\n"
          "2=C:\\EFILE\\DOWN\\B.151=x\r\n"
          "3 no equals sign\r\n"
          "10=/srv/down/c.sta\r\n"
          "Count=3\r\n"
          "4=C:\\AFTER\\STOP.TSR\r\n");
    tk::StringList list;
    list.Add("already there");
    ReadReceivedFileList(list);
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"already there", "C:\\EFILE\\DOWN\\A0000001.ACK",
                                        "C:\\EFILE\\DOWN\\B.151=x", "/srv/down/c.sta"}));
}

TEST_F(efile_FileLists, HeaderMustMatchExactly) {
    Write("filetrsf.ini", "[filetransmitted]\n1=a\n[FileTransmitted] \n2=b\n");
    tk::StringList list;
    ReadTransmittedFileList(list);
    EXPECT_TRUE(list.Empty());
    Write("filetrsf.ini", "[FileTransmitted]\n1=a\n2=b");  // LF only, last line without end
    ReadTransmittedFileList(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
}

// Lines of any length are read whole; an entry keeps its number and may be empty.
TEST_F(efile_FileLists, LongLinesNumbersAndEmptyEntries) {
    const std::string longPath = "/srv/" + std::string(700, 'p') + "/A.ACK";
    Write("FILERECV.INI", "[FileReceived]\r\n7=" + longPath + "\r\n8=\r\n99999999999=/b\r\n");
    tk::StringList list;
    ReadReceivedFileList(list);
    ASSERT_EQ(Texts(list), (std::vector<std::string>{longPath, "", "/b"}));
    EXPECT_EQ(list.At(0)->data, 7);
    EXPECT_EQ(list.At(1)->data, 8);
    EXPECT_EQ(list.At(2)->data, INT32_MAX);
}

TEST_F(efile_FileLists, MissingFileLeavesTheList) {
    tk::StringList list;
    list.Add("x");
    ReadReceivedFileList(list);
    ReadTransmittedFileList(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(reporter_.entries().empty());
}

}  // namespace
