// The option record and the list node.
#include "kernel/kappoptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/kfilehelp.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "kernel/xcollectnode.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/workdir.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(kernel_AppOptions, LoadFromDefaultFiles) {
    TempDir dir;
    std::filesystem::create_directories(dir / "work");
    ASSERT_TRUE(WriteFile(dir / "Q7K_USR.ini",
                          "[Application]\r\nUse_French=1\r\nCalc_On=1\r\nColor_scheme=100\r\n"
                          "File_limit=40\r\n[Print]\r\nDefaultPrintFormat=" +
                              std::string(40, 'P') + "\r\n"));
    ASSERT_TRUE(
        WriteFile(dir / "Q7K_SYS.ini", "[Application]\r\nUse_French=0\r\nNetwork_lock=3\r\n"));
    testsupport::CwdGuard cwd(dir / "work");
    ResetIniNames();
    ResetAppOptions();
    KAppOptions& o = TheAppOptions();
    o.dirty = true;
    LoadAppOptions(nullptr, &o);
    EXPECT_TRUE(o.useFrench);  // the user file wins key by key
    EXPECT_EQ(KAppOptions::UseFrench(o), -1);
    EXPECT_TRUE(o.calcOn);
    EXPECT_FALSE(o.closeF5);        // missing: 0
    EXPECT_TRUE(o.networkLock);     // from the system file, low bit of 3
    EXPECT_EQ(o.colorScheme, -28);  // 100 in 7 signed bits
    EXPECT_EQ(o.fileLimit, -24);    // 40 in 6 signed bits
    EXPECT_EQ(std::string(o.DefaultPrintFormat), std::string(29, 'P'));
    EXPECT_FALSE(o.dirty);

    o.dirty = true;
    EXPECT_EQ(SaveAppOptions(&o), 1);
    EXPECT_FALSE(o.dirty);
    const std::string user = ReadFile(dir / "Q7K_USR.ini");
    EXPECT_NE(user.find("Color_scheme=-28\r\n"), std::string::npos);
    EXPECT_NE(user.find("File_limit=-24\r\n"), std::string::npos);
    EXPECT_NE(user.find("Close_F5=0\r\n"), std::string::npos);
    EXPECT_NE(user.find("Use_French=1\r\n"), std::string::npos);
    // A user INI that cannot be rewritten keeps the options dirty.
    SetRenameFunctionForTest([](const char*, const char*) { return false; });
    o.dirty = true;
    EXPECT_EQ(SaveAppOptions(&o), 0);
    SetRenameFunctionForTest(nullptr);
    EXPECT_TRUE(o.dirty);
    EXPECT_EQ(ReadFile(dir / "Q7K_USR.ini"), user);

    // A given file is read for [Application] only; [Print] still comes from the default files.
    ASSERT_TRUE(
        WriteFile(dir / "work/own.ini",
                  "[Application]\r\nUse_French=0\r\n[Print]\r\nDefaultPrintFormat=OWN\r\n"));
    LoadAppOptions("own.ini", &o);
    EXPECT_EQ(KAppOptions::UseFrench(o), 0);
    EXPECT_FALSE(o.calcOn);
    EXPECT_EQ(std::string(o.DefaultPrintFormat), std::string(29, 'P'));
}

TEST(kernel_AppOptions, PrintFormatSpec) {
    TempDir dir;
    testsupport::CwdGuard cwd(dir.path());
    SetUserIniName("user.ini");
    ASSERT_TRUE(WriteFile(dir / "user.ini", "[Path]\r\nFmts=C:\\FMTS\r\n"));
    KAppOptions o;
    SetPrintFormatName("LASER", &o);
    KFileSpec fileSpec;
    GetPrintFormatSpec(&fileSpec, &o);
    EXPECT_EQ(fileSpec.dir.path, "C:\\FMTS");
    EXPECT_EQ(fileSpec.type, ".fmt");
    EXPECT_EQ(fileSpec.name, "LASER");
    EXPECT_TRUE(o.dirty);

    ASSERT_TRUE(WriteFile(dir / "user.ini", "[Path]\r\n"));
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            GetPrintFormatSpec(&fileSpec, &o);
        },
        testing::ExitedWithCode(1), "fatal message 43");
    ResetIniNames();
}

struct CountedNode : XCollectNode {
    explicit CountedNode(int* deaths) : deaths_(deaths) {}
    ~CountedNode() override { ++*deaths_; }
    int* deaths_;
};

TEST(kernel_CollectNode, Links) {
    XCollectNode a, b, c;
    a.InsertAfter(&b);
    b.InsertAfter(&c);  // after the last node: the new last one
    EXPECT_EQ(c.GetNext(), nullptr);
    EXPECT_EQ(c.GetPrev(), &b);
    XCollectNode d;
    a.InsertAfter(&d);  // between a and b
    EXPECT_EQ(a.GetNext(), &d);
    EXPECT_EQ(d.GetNext(), &b);
    EXPECT_EQ(b.GetPrev(), &d);
    d.Unlink();
    EXPECT_EQ(a.GetNext(), &b);
    EXPECT_EQ(b.GetPrev(), &a);
    EXPECT_EQ(d.GetNext(), nullptr);
    EXPECT_EQ(d.GetPrev(), nullptr);
    XCollectNode only;
    only.Unlink();  // the only node: nothing else changes
    EXPECT_EQ(only.GetNext(), nullptr);
    c.Unlink();
    b.Unlink();
    EXPECT_EQ(a.GetNext(), nullptr);

    int deaths = 0;
    XCollectNode head;
    XCollectNode* tail = &head;
    for (int i = 0; i < 3; ++i) {
        auto* n = new CountedNode(&deaths);
        tail->InsertAfter(n);
        tail = n;
    }
    head.DeleteFollowing();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(head.GetNext(), nullptr);  // no link to the deleted nodes is left
}

TEST(kernel_CollectNodeDeathTest, InsertWantsAnUnlinkedNode) {
    XCollectNode a, b, c;
    a.InsertAfter(&b);
    EXPECT_DEATH(c.InsertAfter(&b),
                 "Assertion failed: pNewNextNode->GetNext\\(\\) == NULL|GetPrev");
}

}  // namespace
