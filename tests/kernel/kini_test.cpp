// INI settings: the key table, the reader and the writer, the default files, atomic rewrites.
#include "kernel/kini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "kernel/kfilehelp.h"
#include "kernel_test_util.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string Read(int section, int key, const std::string& file, int* found = nullptr) {
    KString out("<none>");
    const int r = ReadIniString(section, key, out, file.c_str());
    if (found)
        *found = r;
    return std::string(out);
}

TEST(kernel_IniKeys, TableBothWays) {
    KString name;
    GetIniKeyName(name, 0);
    EXPECT_EQ(name, "0");
    GetIniKeyName(name, 99);
    EXPECT_EQ(name, "99");
    struct Row {
        int id;
        const char* name;
    } rows[] = {{INI_KEY_CLIENTS, "Clients"},
                {INI_KEY_TEMPFILES, "TempFiles"},
                {INI_KEY_DEFAULTPRINTFORMAT, "DefaultPrintFormat"},
                {INI_KEY_USE_FRENCH, "Use_French"},
                {INI_KEY_BATCH_NUMBER, "Batch_Number"},
                {INI_KEY_ESP_NUMBER, "ESP_Number"},
                {INI_KEY_SANITYCHECK, "SanityCheck"},
                {INI_KEY_KEY_CONTROL_SBAR_FG, "Key_Control_Sbar_Fg"}};
    for (const auto& r : rows) {
        GetIniKeyName(name, r.id);
        EXPECT_EQ(name, r.name) << r.id;
    }
    EXPECT_EQ(INI_KEY_CLIENTS, 100);
    EXPECT_EQ(INI_KEY_BATCH_NUMBER, 135);
    EXPECT_EQ(INI_KEY_KEY_CONTROL_SBAR_FG, 188);

    // Every id names its own key: a file with each name set to its id reads back by id.
    TempDir dir;
    const std::string file = dir / "all.ini";
    std::string text = "[EFile]\r\n";
    std::set<std::string> names;
    for (int id = 0; id < NUMBER_OF_DEFINED_KEYS; ++id) {
        GetIniKeyName(name, id);
        names.insert(std::string(name));
        text += std::string(name) + "=" + std::to_string(id) + "\r\n";
    }
    EXPECT_EQ(names.size(), 189u);
    ASSERT_TRUE(WriteFile(file, text));
    for (int id = 0; id < NUMBER_OF_DEFINED_KEYS; ++id)
        EXPECT_EQ(Read(INI_SECTION_EFILE, id, file), std::to_string(id));

    const char* headers[] = {"[Path]",         "[Resources]",     "[FormsManager]", "[Print]",
                             "[Application]",  "[EFile]",         "[CustomColors]", "[Char_Colors]",
                             "[Graph_Colors]", "[DefaultColors]", "[English]",      "[French]"};
    for (int s = 0; s < NUMBER_OF_INI_SECTIONS; ++s) {
        GetIniSectionName(name, s);
        EXPECT_EQ(name, headers[s]);
    }
}

TEST(kernel_IniKeysDeathTest, IdBeyondTableAborts) {
    KString name;
    EXPECT_DEATH(GetIniKeyName(name, 189), "Assertion failed: nKeyId < NUMBER_OF_DEFINED_KEYS");
}

TEST(kernel_IniRead, Lines) {
    TempDir dir;
    const std::string file = dir / "r.ini";
    const std::string longValue(150, 'v');
    ASSERT_TRUE(WriteFile(file,
                          "; comment\r\n"
                          "[path]\r\n"
                          "clients=C:\\DATA\r\n"
                          "Clients =C:\\BLANK\r\n"
                          "Batch= lead ; comment\r\n"
                          "Forms=A=B\r\n"
                          "Fmts=\r\n"
                          "Received=" +
                              longValue +
                              "\n"
                              "Resources==x\r"
                              "[Print]\r\n"
                              "Title=first\r\n"
                              "[Path]\r\n"
                              "ZerbinPath=second section\r\n"
                              "[EFile]  ; counters\r\n"
                              "Batch_Number=0xff\r\n"
                              "ISA_Number=12\r\n"
                              "GS_Number=-5\r\n"
                              "Reception_Number=12abc\r\n"
                              "Zerbin=last line"));
    struct Case {
        int section, key;
        int found;
        std::string value;
    } cases[] = {
        {INI_SECTION_PATH, INI_KEY_CLIENTS, 0, "<none>"},  // the reader's key case counts
        {INI_SECTION_PATH, INI_KEY_BATCH, 1, " lead"},     // leading blank kept, comment cut
        {INI_SECTION_PATH, INI_KEY_FORMS, 1, "A"},
        {INI_SECTION_PATH, INI_KEY_FMTS, 1, ""},
        {INI_SECTION_PATH, INI_KEY_RECEIVED, 1, longValue},   // a long line is read whole
        {INI_SECTION_PATH, INI_KEY_RESOURCES, 1, "x"},        // a lone CR ends a line too
        {INI_SECTION_PATH, INI_KEY_ZERBINPATH, 0, "<none>"},  // only the first [Path] counts
        {INI_SECTION_PRINT, INI_KEY_TITLE, 1, "first"},
        {INI_SECTION_EFILE, INI_KEY_ZERBIN, 1, "last line"},  // a last line without a line end
        {INI_SECTION_EFILE, INI_KEY_MODEM, 0, "<none>"},
        {INI_SECTION_FRENCH, INI_KEY_MODEM, 0, "<none>"},
    };
    for (const auto& c : cases) {
        int found;
        EXPECT_EQ(Read(c.section, c.key, file, &found), c.value) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
    EXPECT_EQ(Read(INI_SECTION_PATH, INI_KEY_CLIENTS, dir / "missing.ini"), "<none>");

    int16_t i = 99;
    EXPECT_EQ(ReadIniInt(INI_SECTION_EFILE, INI_KEY_ISA_NUMBER, &i, file.c_str()), 1);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(ReadIniInt(INI_SECTION_EFILE, INI_KEY_RECEPTION_NUMBER, &i, file.c_str()), 1);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(ReadIniInt(INI_SECTION_EFILE, INI_KEY_GS_NUMBER, &i, file.c_str()), 1);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(ReadIniInt(INI_SECTION_EFILE, INI_KEY_ESP_NUMBER, &i, file.c_str()), 0);
    EXPECT_EQ(i, -5);
    int32_t h = 1;
    EXPECT_EQ(ReadIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, &h, file.c_str()), 1);
    EXPECT_EQ(h, 255);
    h = 1;
    EXPECT_EQ(ReadIniHex(INI_SECTION_EFILE, INI_KEY_ISA_NUMBER, &h, file.c_str()),
              1);  // found, not parsed
    EXPECT_EQ(h, 1);
}

TEST(kernel_IniWrite, EditsInPlace) {
    TempDir dir;
    const std::string file = dir / "w.ini";
    struct Case {
        const char* name;
        std::string before;
        int section, key;
        const char* value;
        std::string after;
    } cases[] = {
        {"replace, header in another case", "[path]\nclients=C:\\DATA\n", INI_SECTION_PATH,
         INI_KEY_CLIENTS, "D:\\X", "[path]\r\nClients=D:\\X\r\n"},
        {"new key at the section's end", "[Path]\nBatch=1\n\n[Print]\nTitle=t\n", INI_SECTION_PATH,
         INI_KEY_FORMS, "F", "[Path]\r\nBatch=1\r\n\r\nForms=F\r\n[Print]\r\nTitle=t\r\n"},
        {"new section at the end", "[Path]\nBatch=1", INI_SECTION_EFILE, INI_KEY_MODEM, "M",
         "[Path]\r\nBatch=1\r\n\r\n[EFile]\r\nModem=M\r\n"},
        {"null deletes", "[Path]\nBatch=1\nForms=2\n", INI_SECTION_PATH, INI_KEY_BATCH, nullptr,
         "[Path]\r\nForms=2\r\n"},
        {"comment never matched", "[Path]\n;Batch=old\n", INI_SECTION_PATH, INI_KEY_BATCH, "2",
         "[Path]\r\n;Batch=old\r\nBatch=2\r\n"},
        {"header with comment", "[EFile]  ; counters\nModem=1\n[Path]\n", INI_SECTION_EFILE,
         INI_KEY_MODEM, "2", "[EFile]  ; counters\r\nModem=2\r\n[Path]\r\n"},
        {"first section only", "[Path]\n[Print]\n[Path]\nBatch=9\n", INI_SECTION_PATH,
         INI_KEY_BATCH, "1", "[Path]\r\nBatch=1\r\n[Print]\r\n[Path]\r\nBatch=9\r\n"},
        {"no file yet", "", INI_SECTION_PATH, INI_KEY_BATCH, "1", "[Path]\r\nBatch=1\r\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        if (!c.before.empty()) {
            ASSERT_TRUE(WriteFile(file, c.before));
        }
        EXPECT_EQ(WriteIniString(c.section, c.key, c.value, file.c_str()), 1) << c.name;
        EXPECT_EQ(ReadFile(file), c.after) << c.name;
    }

    // Numbers.
    std::filesystem::remove(file);
    EXPECT_EQ(WriteIniInt(INI_SECTION_APPLICATION, INI_KEY_COLOR_SCHEME, -5, file.c_str()), 1);
    EXPECT_EQ(WriteIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, 255, file.c_str()), 1);
    EXPECT_EQ(WriteIniHex(INI_SECTION_EFILE, INI_KEY_ISA_NUMBER, -1, file.c_str()), 1);
    EXPECT_EQ(ReadFile(file),
              "[Application]\r\nColor_scheme=-5\r\n\r\n[EFile]\r\nBatch_Number=0x000000FF\r\nISA_"
              "Number=0xFFFFFFFF\r\n");

    // Values that would add lines are refused, and the file stays as it was.
    const std::string before = ReadFile(file);
    EXPECT_EQ(WriteIniString(INI_SECTION_EFILE, INI_KEY_MODEM, "x\r\n[Resources]\r\n0=evil",
                             file.c_str()),
              0);
    EXPECT_EQ(WriteIniString(INI_SECTION_EFILE, INI_KEY_MODEM, "x\ny", file.c_str()), 0);
    EXPECT_EQ(ReadFile(file), before);

    // Several keys in one rewrite, each as one write would make it; one refused value refuses
    // them all.
    const std::pair<int, const char*> keys[] = {
        {INI_KEY_BATCH_NUMBER, "0x00000100"}, {INI_KEY_MODEM, "M"}, {INI_KEY_ISA_NUMBER, nullptr}};
    EXPECT_EQ(WriteIniKeys(INI_SECTION_EFILE, keys, file.c_str()), 1);
    EXPECT_EQ(ReadFile(file),
              "[Application]\r\nColor_scheme=-5\r\n\r\n[EFile]\r\nBatch_Number=0x00000100\r\n"
              "Modem=M\r\n");
    const std::string kept = ReadFile(file);
    const std::pair<int, const char*> refused[] = {{INI_KEY_BATCH_NUMBER, "1"},
                                                   {INI_KEY_MODEM, "a\nb"}};
    EXPECT_EQ(WriteIniKeys(INI_SECTION_EFILE, refused, file.c_str()), 0);
    EXPECT_EQ(ReadFile(file), kept);
}

bool FailRename(const char*, const char*) {
    return false;
}

TEST(kernel_IniWrite, FailedRenameLeavesOldFileWhole) {
    TempDir dir;
    const std::string file = dir / "efile.ini";
    const std::string before = "[EFile]\nBatch_Number=0x00000002\nlast";
    ASSERT_TRUE(WriteFile(file, before));
    SetRenameFunctionForTest(FailRename);
    EXPECT_EQ(WriteIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, 3, file.c_str()), 0);
    SetRenameFunctionForTest(nullptr);
    EXPECT_EQ(ReadFile(file), before);
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
    // A directory that cannot hold the temporary file: nothing written, 0.
    EXPECT_EQ(
        WriteIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, 3, (dir / "no/such/x.ini").c_str()),
        0);
}

// While a read cache lives, every read answers as the file on disk does: after its own
// rewrites, and after another writer's change whichever way that is made.
TEST(kernel_IniReadCache, AnswersAsTheFileOnDisk) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string file = dir / "efile.ini";
    const auto read = [&](int key) { return Read(INI_SECTION_EFILE, key, file); };
    constexpr char kFirst[] = "[EFile]\nModem=a\0b\nPort=1\n";  // a NUL ends what is written
    ASSERT_TRUE(WriteFile(file, std::string(kFirst, sizeof kFirst - 1)));
    KIniReadCache cache;
    EXPECT_EQ(read(INI_KEY_MODEM), "a");
    EXPECT_EQ(read(INI_KEY_PORT), "1");
    ASSERT_EQ(WriteIniString(INI_SECTION_EFILE, INI_KEY_PORT, "2", file.c_str()), 1);
    EXPECT_EQ(ReadFile(file), "[EFile]\r\nModem=a\r\nPort=2\r\n");
    EXPECT_EQ(read(INI_KEY_PORT), "2");
    EXPECT_EQ(read(INI_KEY_MODEM), "a");

    // Rewritten in place at the same length, its modification time moved.
    const auto mtime = fs::last_write_time(file);
    ASSERT_TRUE(WriteFile(file, "[EFile]\r\nModem=b\r\nPort=3\r\n"));
    fs::last_write_time(file, mtime + std::chrono::seconds(1));
    EXPECT_EQ(read(INI_KEY_PORT), "3");
    // Replaced through a rename by a file of the same length and time.
    ASSERT_TRUE(WriteFile(dir / "other", "[EFile]\r\nModem=c\r\nPort=4\r\n"));
    fs::last_write_time(dir / "other", fs::last_write_time(file));
    fs::rename(dir / "other", file);
    EXPECT_EQ(read(INI_KEY_PORT), "4");
    // Another length, same time.
    const auto same = fs::last_write_time(file);
    ASSERT_TRUE(WriteFile(file, "[EFile]\r\nPort=55\r\n"));
    fs::last_write_time(file, same);
    EXPECT_EQ(read(INI_KEY_PORT), "55");
    EXPECT_EQ(read(INI_KEY_MODEM), "<none>");
    // Gone, then there only under another case (found as ever, without the cache).
    fs::remove(file);
    int found = 1;
    EXPECT_EQ(Read(INI_SECTION_EFILE, INI_KEY_PORT, file, &found), "<none>");
    EXPECT_EQ(found, 0);
    ASSERT_TRUE(WriteFile(dir / "EFile.ini", "[EFile]\r\nPort=6\r\n"));
    EXPECT_EQ(read(INI_KEY_PORT), "6");
    ASSERT_EQ(WriteIniInt(INI_SECTION_EFILE, INI_KEY_PORT, 7, file.c_str()), 1);
    EXPECT_EQ(ReadFile(dir / "EFile.ini"), "[EFile]\r\nPort=7\r\n");
    EXPECT_EQ(read(INI_KEY_PORT), "7");
    // A rewrite that fails leaves what the file holds.
    fs::rename(dir / "EFile.ini", file);
    SetRenameFunctionForTest(FailRename);
    EXPECT_EQ(WriteIniInt(INI_SECTION_EFILE, INI_KEY_PORT, 8, file.c_str()), 0);
    SetRenameFunctionForTest(nullptr);
    EXPECT_EQ(read(INI_KEY_PORT), "7");
}

TEST(kernel_IniWrite, CountersAgainstCrudiniAndConfigparser) {
    TempDir dir;
    const std::string file = dir / "efile.ini";
    const std::string longLine = "Clients=C:\\" + std::string(109, 'L');
    ASSERT_EQ(longLine.size(), 120u);
    ASSERT_TRUE(WriteFile(file,
                          "; Shared settings of the e-filing program\r\n"
                          "[Path]\r\n" +
                              longLine +
                              "\n"
                              "TempFiles=C:\\TEMP\\\r\n"
                              "\r\n"
                              "[EFile]  ; counters\r\n"
                              "; Batch_Number is raised by every batch\n"
                              "Federal_Dest=RC\r\n"
                              "ISA_Number=0x00000007\r\n"
                              "[Print]\r\n"
                              "DefaultPrintFormat=LASER\r\n"
                              "Title=last line without LF"));
    for (int i = 0; i < 3; ++i) {
        int32_t n = 0;
        ReadIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, &n, file.c_str());
        ASSERT_EQ(WriteIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, n + 1, file.c_str()), 1);
    }
    int status = -1;
    EXPECT_EQ(ktest::RunCommand("crudini --get '" + file + "' EFile Batch_Number", &status),
              "0x00000003\n");
    EXPECT_EQ(status, 0);
    const std::string py =
        "/usr/bin/python3 -c \"import configparser,sys; p=configparser.ConfigParser(strict=True, "
        "interpolation=None); "
        "p.read(sys.argv[1]); print(len(p.sections()), p['EFile']['batch_number'])\" '" +
        file + "'";
    EXPECT_EQ(ktest::RunCommand(py + " 2>&1", &status), "3 0x00000003\n");
    EXPECT_EQ(status, 0);

    const std::string after = ReadFile(file);
    EXPECT_NE(after.find("\r\n" + longLine + "\r\n"), std::string::npos);
    EXPECT_NE(after.find("\r\nTitle=last line without LF\r\n"), std::string::npos);
    // Every line ends in CR LF: no LF without its CR and no CR without its LF.
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == '\n') {
            EXPECT_TRUE(i > 0 && after[i - 1] == '\r') << i;
        } else if (after[i] == '\r') {
            EXPECT_TRUE(i + 1 < after.size() && after[i + 1] == '\n') << i;
        }
    }
    EXPECT_EQ(after.substr(after.size() - 2), "\r\n");
}

TEST(kernel_IniFiles, DefaultFileRules) {
    TempDir dir;
    std::filesystem::create_directories(dir / "work");
    ASSERT_TRUE(
        WriteFile(dir / "q7k_usr.ini", "[Path]\r\nClients=USER\r\n"));  // found without case
    ASSERT_TRUE(WriteFile(dir / "Q7K_SYS.ini", "[Path]\r\nClients=SYS\r\nForms=SYSFORMS\r\n"));
    ASSERT_TRUE(WriteFile(dir / "work/Q7K_SYS.ini", "[Path]\r\nForms=TESSARO\r\n"));
    testsupport::CwdGuard cwd(dir / "work");
    ResetIniNames();

    KString v;
    // Sendora: one directory up; the user file first, key by key.
    EXPECT_EQ(ReadIniString(INI_SECTION_PATH, INI_KEY_CLIENTS, v), 1);
    EXPECT_EQ(v, "USER");
    EXPECT_EQ(ReadIniString(INI_SECTION_PATH, INI_KEY_FORMS, v), 1);
    EXPECT_EQ(v, "SYSFORMS");
    EXPECT_EQ(WriteIniString(INI_SECTION_PATH, INI_KEY_FORMS, "MINE"), 1);
    EXPECT_EQ(ReadFile(dir / "q7k_usr.ini"), "[Path]\r\nClients=USER\r\nForms=MINE\r\n");
    EXPECT_EQ(ReadFile(dir / "Q7K_SYS.ini"),
              "[Path]\r\nClients=SYS\r\nForms=SYSFORMS\r\n");  // never written

    {
        // Tessaro: the working directory.
        ktest::ProfileGuard tessaro(KProgram::Tessaro);
        EXPECT_EQ(ReadIniString(INI_SECTION_PATH, INI_KEY_FORMS, v), 1);
        EXPECT_EQ(v, "TESSARO");
        EXPECT_EQ(ReadIniString(INI_SECTION_PATH, INI_KEY_CLIENTS, v), 0);
        EXPECT_EQ(WriteIniString(INI_SECTION_PATH, INI_KEY_CLIENTS, "T"), 1);
        EXPECT_TRUE(ktest::Exists(dir / "work/Q7K_USR.ini"));
    }
    SetUserIniName(nullptr);
    EXPECT_STREQ(GetUserIniName(), "Q7K_USR.ini");
    SetUserIniName("other.ini");
    EXPECT_STREQ(GetUserIniName(), "other.ini");
    ResetIniNames();
    EXPECT_STREQ(GetUserIniName(), "..\\Q7K_USR.ini");
}

TEST(kernel_IniLine, TrimAndMatch) {
    char line[] = "Key=Value ; note \t";
    TrimIniLine(line);
    EXPECT_STREQ(line, "Key=Value");
    char tabs[] = "x\t \t";
    TrimIniLine(tabs);
    EXPECT_STREQ(tabs, "x");
    EXPECT_EQ(IniKeyMatches("clients=x", "Clients"), 1);
    EXPECT_EQ(IniKeyMatches("Clients =x", "Clients"), 0);
    EXPECT_EQ(IniKeyMatches("Clients", "Clients"), 0);
    EXPECT_EQ(IniKeyMatches("ClientsX=1", "Clients"), 0);
}

}  // namespace
