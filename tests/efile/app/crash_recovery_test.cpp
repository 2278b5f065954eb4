// What the start-up clears after a crash: the exchange files (XMIT.INI holds the passwords),
// and the work files interrupted writes left beside the INI files, the tables, the batches and
// the stored received files; nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "efile/app/recovery.h"
#include "tests/efile/efiling_test_util.h"

namespace {

class efile_CrashRecovery : public efiletest::WorkDirTest {};

TEST_F(efile_CrashRecovery, ExchangeAndWorkFilesGoTheRestStays) {
    std::filesystem::create_directories(Path("work/Batch"));
    std::filesystem::create_directories(Path("work/Received"));
    testsupport::CwdGuard cwd(Path("work"));
    Write("work/efile.ini", "[Path]\r\nBatch=Batch\\\r\nReceived=Received\\\r\n");
    const struct {
        const char* name;  // under the test's folder (the program runs in work/)
        bool gone;
    } cases[] = {
        {"work/XMIT.INI", true},
        {"work/xmit.ini", true},
        {"work/FILERECV.INI", true},
        {"work/filetrsf.ini", true},
        {"work/modemtrc.qlw", true},
        {"work/efile.ini.Ab12Cd", true},
        {"work/batch.dbf.x9Y8z7", true},
        {"work/XMIT.INI.QwErTy", true},
        {"Q7K_USR.ini.000aaa", true},
        {"work/Batch/F0000012.PRO.k3k3k3", true},
        {"work/Batch/F0000032.997.Zz9Zz9", true},
        {"work/Received/R0000005.ACK.a1b2c3", true},
        {"work/efile.ini", false},
        {"Q7K_USR.ini", false},
        {"work/Batch/F0000011.PRO", false},
        {"work/Batch/notes.txt.a1b2c3", false},
        {"work/letter.doc.a1b2c3", false},
        {"work/Received/R0000004.ACK", false},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) != "work/efile.ini")
            Write(c.name, "x");
    }
    RecoverAfterCrash();
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(Path(c.name)), !c.gone) << c.name;
    RemoveExchangeFilesAtExit();
}

}  // namespace
