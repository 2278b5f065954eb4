// XMIT.INI, byte for byte, for the cases that decide its sections and lines.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "efile/transmission/xmitini.h"
#include "kernel/kappoptions.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// Builds the source text of one modem record, in which the position of a text decides its meaning:
// the first becomes Init, the second HangUp, the third Signal. Each text is filled with zeros to
// 40 bytes, so "ATZ" gets 37 and an empty text 40. A text must not exceed 40 characters, since the
// subtraction is unsigned.
std::string Modem(int id, std::vector<std::string> texts) {
    std::string s = "record 30010 " + std::to_string(id) + " {";
    for (const std::string& t : texts)
        s += " text \"" + t + "\" zeros " + std::to_string(40 - t.size());
    return s + " }\n";
}

// Destinations whose field texts tell their kinds apart, and three modems.
std::string Resources() {
    // A destination record ends with a count and the ids of its field records: 11 lists five, 16
    // none. A field record starts with its kind and has the text length as its third number, zeros
    // included: "5550101" and 3 zeros make 10. Kind 1 becomes the phone, 2 or 8 the box id, 3 or 9
    // the box password, 6 and 7 the Nui pair. The raw string leaves the \r\n in record 172 to the
    // resource reader, where it counts as two of the 6 bytes.
    return R"(
record 30010 11 { u16 3 5 111 112 113 114 115 }
record 30010 111 { u16 1 1 10 text "5550101" zeros 3 }
record 30010 112 { u16 6 6 4 text "NU11" }
record 30010 113 { u16 7 7 4 text "NP11" }
record 30010 114 { u16 8 8 4 text "BX11" }
record 30010 115 { u16 9 9 4 text "BP11" }
record 30010 13 { u16 1 3 131 132 133 }
record 30010 131 { u16 1 1 7 text "5550103" }
record 30010 132 { u16 2 2 15 text "SB13" zeros 11 }
record 30010 133 { u16 3 3 4 text "PW13" }
record 30010 15 { u16 1 3 151 152 153 }
record 30010 151 { u16 1 1 7 text "5550105" }
record 30010 152 { u16 2 2 4 text "SB15" }
record 30010 153 { u16 3 3 4 text "PW15" }
record 30010 16 { u16 3 0 }
record 30010 17 { u16 1 2 171 172 }
record 30010 171 { u16 1 1 7 text "5550107" }
record 30010 172 { u16 3 3 6 text "P\r\n1=X" }
record 30010 18 { u16 3 1 181 }
record 30010 181 { u16 1 1 7 text "5550108" }
record 30010 21 { u16 1 1 211 }
record 30010 211 { u16 1 1 7 text "5550121" }
record 30010 31 { u16 1 1 311 }
record 30010 311 { u16 1 1 7 text "5550131" }
)" +
           Modem(201, {"ATZ", "ATH0", "ATDT", "OK", "CONNECT", "BUSY", "", "VOICE", "NO CARRIER",
                       "", "ERROR"}) +
           Modem(202, {"ATZ", "", "atdt", "", "", "", "", "", "", "", ""}) +
           Modem(203, {"", "", "", "OK", "", "", "", "", "", "", ""}) +
           Modem(204, {"", "", "ATX3DT", "", "", "", "", "", "", "", ""});
}

// Stops before the Contact line, because that value depends on the destination and the files; the
// tests append it.
const char kEnvironmentE[] = "[ENVIRONMENT]\r\nLanguage=E\r\nSoftware=T\r\nIsColor=Yes\r\n";
// Matches Port=115 and Baud=121, the values that Settings writes.
const char kModem[] = "[Modem]\r\nComPort=2\r\nBaudRate=9600\r\nDialUp=Yes\r\n\r\n";
// The seventh and tenth texts of modem 201 are empty and give no line here.
const char kMessage201[] =
    "[Message]\r\nInit=ATZ\r\nHangUp=ATH0\r\nSignal=ATDT\r\nOk=OK\r\nConnect=CONNECT\r\n"
    "Busy=BUSY\r\nVoice=VOICE\r\nNoCarrier=NO CARRIER\r\nError1=ERROR\r\n\r\n";

class efile_XmitIni : public efiletest::WorkDirTest {
protected:
    void SetUp() override { UseResourceSource(Resources()); }
    // One test switches the options to French, and the options outlive the fixture, so they are
    // reset for the next test.
    void TearDown() override { ResetAppOptions(); }

    void Settings(const std::string& fedDest, const std::string& extra = "") {
        std::string text = "[EFile]\r\nFederal_Dest=" + fedDest +
                           "\r\nModem=201\r\nPort=115\r\nBaud=121\r\nLine=124\r\n"
                           "Protocol=126\r\nTransmission_Type=133\r\nEPS_Dest=31\r\n" +
                           extra;
        Write("efile.ini", text);
    }
};

struct XmitCase {
    const char* name;
    const char* fedDest;
    int transmit;
    std::vector<std::string> files;
    std::string expected;
};

TEST_F(efile_XmitIni, CasesByteForByte) {
    const std::string head = kEnvironmentE;
    const std::string radio = std::string(kModem) + kMessage201;
    const XmitCase cases[] = {
        {"receive with destination 11",
         "11",
         0,
         {},
         head + "Contact=F\r\n\r\n" + radio +
             "[Federal]\r\nManual=No\r\nPhone=5550101\r\nProtocol=X\r\nCarrier=D\r\n"
             "NodeAddress=92100120\r\nNui=NU11\r\nNuiPassword=NP11\r\nBoxId=BX11\r\n"
             "BoxPassword=BP11\r\n\r\n"},
        {"destination 15 with one Send file",
         "15",
         1,
         {"C:\\TAX\\BATCH\\S0000007.EDI"},
         head + "Contact=I\r\n\r\n" + radio +
             "[Oxa]\r\nManual=No\r\nPhone=5550105\r\nBoxId=SB15\r\nBoxPassword=PW15\r\n\r\n"
             "[OxaEDI]\r\n1=C:\\TAX\\BATCH\\S0000007.EDI\r\n\r\n"},
        {"destination 13, an X12 batch and an answer",
         "13",
         1,
         {"C:\\TAX\\BATCH\\F0000004.997", "c:\\tax\\batch\\f0000003.edi"},
         head + "Contact=F\r\n\r\n" + radio +
             "[Federal]\r\nManual=No\r\nPhone=5550103\r\nProtocol=X\r\nCarrier=F\r\n"
             "NodeAddress=30600140\r\nBoxId=SB13\r\nBoxPassword=PW13\r\nEDI=Yes\r\n"
             "1=C:\\TAX\\BATCH\\F0000004.997\r\n2=c:\\tax\\batch\\f0000003.edi\r\n\r\n"},
        {"an O file with EPS_Dest 31, beside a Federal batch",
         "11",
         1,
         {"C:\\B\\O0000005.ESP", "C:\\B\\F0000006.PRO"},
         head + "Contact=FI\r\n\r\n" + radio +
             "[Federal]\r\nManual=No\r\nPhone=5550101\r\nProtocol=X\r\nCarrier=D\r\n"
             "NodeAddress=92100120\r\nNui=NU11\r\nNuiPassword=NP11\r\nBoxId=BX11\r\n"
             "BoxPassword=BP11\r\n1=C:\\B\\F0000006.PRO\r\n\r\n"
             "[Oxa]\r\nManual=No\r\nPhone=5550101\r\nBoxId=\r\nBoxPassword=\r\n\r\n"
             "[Oxa2000]\r\n1=C:\\B\\O0000005.ESP\r\n\r\n"},
        {"destination 16 and destination 18 list their own",
         "16",
         1,
         {"/srv/tax/batch/S0000009.PRO", "/srv/tax/batch/Q0000001.EDI"},
         head + "Contact=I\r\n\r\n" + radio +
             "[Oxa]\r\nManual=No\r\nPhone=\r\nBoxId=\r\nBoxPassword=\r\n\r\n"
             "[OxaFed]\r\n1=/srv/tax/batch/S0000009.PRO\r\n\r\n"},
        {"destination 18: the letter H and no file",
         "18",
         1,
         {"C:\\B\\F0000002.PRO"},
         head + "Contact=H\r\n\r\n" + radio},
        {"destination 21: another destination's fixed node address",
         "21",
         0,
         {},
         head + "Contact=F\r\n\r\n" + radio +
             "[Federal]\r\nManual=No\r\nPhone=5550121\r\nProtocol=X\r\nCarrier=D\r\n"
             "NodeAddress=92100999\r\nBoxId=\r\nBoxPassword=\r\nEDI=Yes\r\n\r\n"},
    };
    for (const XmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Destination 16 runs without an EPS_Dest line: the setting is not required when the list
        // has no O file.
        if (std::string(c.fedDest) == "16")
            WriteEfileIni({"[EFile]", "Federal_Dest=16", "Modem=201", "Port=115", "Baud=121",
                           "Line=124", "Protocol=126", "Transmission_Type=133"});
        else
            Settings(c.fedDest);
        tk::StringList list;
        for (const std::string& f : c.files)
            list.Add(f);
        ASSERT_EQ(WriteXmitIni(list, c.transmit), 1);
        EXPECT_EQ(Read("XMIT.INI"), c.expected);
        EXPECT_TRUE(reporter_.entries().empty());
    }
}

TEST_F(efile_XmitIni, SignalPortBaudAndLanguage) {
    struct SignalCase {
        const char* modem;
        const char* line;
        const char* port;
        const char* baud;
        std::string message;
        std::string modemSection;
    };
    const SignalCase cases[] = {
        {"202", "123", "114", "119", "[Message]\r\nInit=ATZ\r\nSignal=ATDP\r\n\r\n",
         "[Modem]\r\nComPort=1\r\nBaudRate=2400\r\nDialUp=Yes\r\n\r\n"},
        {"202", "124", "117", "120", "[Message]\r\nInit=ATZ\r\nSignal=ATDT\r\n\r\n",
         "[Modem]\r\nComPort=4\r\nBaudRate=4800\r\nDialUp=Yes\r\n\r\n"},
        {"202", "125", "118", "122", "[Message]\r\nInit=ATZ\r\n\r\n",
         "[Modem]\r\nDialUp=Yes\r\n\r\n"},
        {"203", "123", "116", "121", "[Message]\r\nSignal=\r\nOk=OK\r\n\r\n",
         "[Modem]\r\nComPort=3\r\nBaudRate=9600\r\nDialUp=Yes\r\n\r\n"},
        {"204", "123", "116", "121", "[Message]\r\nSignal=ATX3DT\r\n\r\n",
         "[Modem]\r\nComPort=3\r\nBaudRate=9600\r\nDialUp=Yes\r\n\r\n"},
    };
    // French: the resource file's French twin is the same file.
    std::filesystem::copy_file(Path("test.rse"), Path("test.rsf"));
    TheAppOptions().useFrench = true;
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(std::string(c.modem) + " line " + c.line);
        // The temporary strings live until the end of this statement, so their c_str() pointers
        // stay valid during the call.
        WriteEfileIni({"[EFile]", "Federal_Dest=18", (std::string("Modem=") + c.modem).c_str(),
                       (std::string("Port=") + c.port).c_str(),
                       (std::string("Baud=") + c.baud).c_str(),
                       (std::string("Line=") + c.line).c_str()});
        ASSERT_EQ(WriteXmitIni(tk::StringList{}, 0), 1);
        EXPECT_EQ(Read("XMIT.INI"),
                  "[ENVIRONMENT]\r\nLanguage=F\r\nSoftware=T\r\nIsColor=Yes\r\nContact=H\r\n\r\n" +
                      c.modemSection + c.message);
    }
}

TEST_F(efile_XmitIni, OtherFileWithAnotherEspDestinationListsNothing) {
    // EPS_Dest is 21 here, not 31 as in the case where the O file is listed. The file still brings
    // in [Oxa] and turns the contact letter from H to I, but [Oxa2000] stays without entries. The
    // phone is again that of Federal_Dest, 5550108.
    WriteEfileIni({"[EFile]", "Federal_Dest=18", "Modem=203", "Port=114", "Baud=119", "Line=123",
                   "EPS_Dest=21"});
    tk::StringList list;
    list.Add("C:\\B\\o0000005.esp");
    ASSERT_EQ(WriteXmitIni(list, 1), 1);
    EXPECT_EQ(Read("XMIT.INI"),
              std::string(kEnvironmentE) + "Contact=I\r\n\r\n" +
                  "[Modem]\r\nComPort=1\r\nBaudRate=2400\r\nDialUp=Yes\r\n\r\n"
                  "[Message]\r\nSignal=\r\nOk=OK\r\n\r\n"
                  "[Oxa]\r\nManual=No\r\nPhone=5550108\r\nBoxId=\r\nBoxPassword=\r\n\r\n"
                  "[Oxa2000]\r\n\r\n");
}

TEST_F(efile_XmitIni, MissingSettingsWriteNothing) {
    struct Missing {
        const char* name;
        std::vector<const char*> lines;
        std::vector<std::string> files;
    };
    // Each case lacks or spoils one setting that its destination or files need. Protocol matters
    // for [Federal], so its case uses destination 11; destination 18 does without it in the signal
    // test. The password of destination 17 contains CR LF and would put "1=X" on a line of its
    // own, where it reads as a file entry, so the whole file is refused.
    const Missing cases[] = {
        {"no Federal_Dest", {"Modem=201", "Port=115", "Baud=121", "Line=124"}, {}},
        {"unknown destination",
         {"Federal_Dest=77", "Modem=201", "Port=115", "Baud=121", "Line=124"},
         {}},
        {"no modem record",
         {"Federal_Dest=18", "Modem=299", "Port=115", "Baud=121", "Line=124"},
         {}},
        {"no Line", {"Federal_Dest=18", "Modem=201", "Port=115", "Baud=121"}, {}},
        {"no Protocol for [Federal]",
         {"Federal_Dest=11", "Modem=201", "Port=115", "Baud=121", "Line=124",
          "Transmission_Type=132"},
         {}},
        {"Transmission_Type neither 132 nor 133",
         {"Federal_Dest=13", "Modem=201", "Port=115", "Baud=121", "Line=124", "Protocol=127",
          "Transmission_Type=134"},
         {}},
        {"EPS_Dest 0 with an O file",
         {"Federal_Dest=18", "Modem=201", "Port=115", "Baud=121", "Line=124", "EPS_Dest=0"},
         {"C:\\B\\O0000001.ESP"}},
        {"a password that would add a line",
         {"Federal_Dest=17", "Modem=201", "Port=115", "Baud=121", "Line=124", "Protocol=126",
          "Transmission_Type=132"},
         {}},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.name);
        reporter_.Clear();
        std::vector<const char*> lines = {"[EFile]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        std::string text;
        for (const char* l : lines)
            text += std::string(l) + "\r\n";
        Write("efile.ini", text);
        tk::StringList list;
        for (const std::string& f : c.files)
            list.Add(f);
        // The mode is 0, receive, in all cases, so an O file in the list demands a usable EPS_Dest
        // even when nothing is sent.
        EXPECT_EQ(WriteXmitIni(list, 0), 0);
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_SETTING_MISSING}));
        // No case may create the file, so one found here cannot be left over from an earlier case
        // that passed.
        EXPECT_FALSE(ktest::Exists(Path("XMIT.INI")));
    }
}

TEST_F(efile_XmitIni, ReadableByTheUserOnlyAndPathsWithLineBreaksNeverListed) {
    Settings("13");
    // The file already exists and is readable by others, so the test shows that replacing it
    // narrows the mode as well; a mode applied just on creation would leave 0644.
    ASSERT_TRUE(testsupport::WriteFile(Path("XMIT.INI"), "old"));
    chmod(Path("XMIT.INI").c_str(), 0644);
    tk::StringList list;
    // Written as it stands, this path would add a line "2=/etc/passwd" to the section. It is
    // skipped without using up a number, so the next path is listed as 1.
    list.Add("C:\\B\\F0000001.EDI\r\n2=/etc/passwd");
    list.Add("C:\\B\\F0000002.EDI");
    ASSERT_EQ(WriteXmitIni(list, 1), 1);
    struct stat st;
    ASSERT_EQ(stat(Path("XMIT.INI").c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = Read("XMIT.INI");
    EXPECT_NE(text.find("EDI=Yes\r\n1=C:\\B\\F0000002.EDI\r\n\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("passwd"), std::string::npos);
    // Only XMIT.INI is left in the directory: no work file.
    int files = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 for each match. Case
    // matters, so "xmit" does not match XMIT.INI itself.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        files += e.path().filename().string().rfind("xmit", 0) == 0;
    EXPECT_EQ(files, 0);
}

}  // namespace
