// Streams over files: line ends, lines, open modes, write failures, typed values, DOS paths.
#include "kernel/kfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kernel/kfilehelp.h"
#include "kernel/kreport.h"
#include "kernel_test_util.h"
#include "platform/dos/dospath.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(kernel_TextFile, WritesCrLf) {
    TempDir dir;
    const std::string path = dir / "out.txt";
    {
        KTextFile f(path.c_str(), KVios::out);
        ASSERT_TRUE(f.good());
        EXPECT_EQ(f.PutChar('x'), 'x');
        EXPECT_EQ(f.PutChar('\n'), '\n');
    }
    EXPECT_EQ(ReadFile(path), std::string("x\r\n"));

    // WriteLine and Printf go through the same PutChar; a plain KFile writes LF alone.
    {
        KTextFile t(path.c_str(), KVios::out);
        EXPECT_EQ(t.WriteLine("ab", '\n'), 1);
        EXPECT_EQ(t.Printf("abc"), 4);
        EXPECT_EQ(t.Printf("%d\n", 7), 3);  // two characters given to PutChar, plus one
    }
    EXPECT_EQ(ReadFile(path), std::string("ab\r\nabc7\r\n"));
    {
        KFile f(path.c_str(), KVios::out);
        EXPECT_EQ(f.WriteLine("ab", '\n'), 1);
    }
    EXPECT_EQ(ReadFile(path), std::string("ab\n"));
}

TEST(kernel_TextFile, ReadsCrAndCrLfAsLf) {
    struct Case {
        std::string bytes;
        std::string chars;  // what GetChar gives before -1
    } cases[] = {
        {"a\rb\r\n", "a\nb\n"}, {"a\r", "a\n"},  // a lone CR at the end: LF, then -1
        {"\r\r\n\n", "\n\n\n"},                  // CR, CR LF, LF
        {"a\r\rb", "a\n\nb"},   {"", ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "in.txt";
        ASSERT_TRUE(WriteFile(path, c.bytes));
        KTextFile f(path.c_str(), KVios::in);
        std::string got;
        int ch;
        while ((ch = f.GetChar()) != -1 && got.size() < 20)
            got += static_cast<char>(ch);
        EXPECT_EQ(got, c.chars) << "bytes " << c.bytes.size();
        EXPECT_TRUE(f.eof());
    }
}

TEST(kernel_TextFile, ReadLineResults) {
    struct Case {
        std::string bytes;
        int max;
        std::vector<std::pair<int, std::string>> lines;  // result and buffer of each call
    } cases[] = {
        {"one\r\ntwo\r\n", 80, {{3, "one"}, {3, "two"}, {-1, ""}}},
        {"one\r\nlast", 80, {{3, "one"}, {-1, "last"}}},  // a last line without LF gives -1
        {"", 80, {{-1, ""}}},                             // an empty file
        {"abcdef\n", 4, {{3, "abc"}, {3, "def"}, {0, ""}, {-1, ""}}},  // pieces of a long line
        {"x\r", 80, {{-1, "x"}}},                                      // a lone CR ending the file
        {"\n", 1, {{0, ""}}},  // room for the terminator only
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "lines.txt";
        ASSERT_TRUE(WriteFile(path, c.bytes));
        KTextFile f(path.c_str(), KVios::in);
        for (const auto& [result, text] : c.lines) {
            char buf[100];
            std::memset(buf, 'Z', sizeof buf);
            EXPECT_EQ(f.ReadLine(buf, c.max, '\n'), result) << c.bytes;
            EXPECT_EQ(std::string(buf), text) << c.bytes;
        }
    }
}

TEST(kernel_File, OpenModeTable) {
    struct Case {
        int mode;
        const char* text;
    } cases[] = {
        {KVios::in, "rb"},
        {KVios::out, "wb"},
        {KVios::inandout, "wb+"},
        {KVios::in | KVios::app, "ab"},
        {KVios::out | KVios::app, "ab"},
        {KVios::inandout | KVios::app, "ab+"},
        {KVios::in | KVios::nocreate, "rb"},
        {KVios::out | KVios::nocreate, "rb+"},
        {KVios::inandout | KVios::nocreate, "rb+"},
        {KVios::in | KVios::nocreate | KVios::app, "ab"},
        {KVios::out | KVios::nocreate | KVios::app, "ab+"},
        {KVios::inandout | KVios::nocreate | KVios::app, "ab+"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KFile::ModeText(c.mode), c.text) << c.mode;

    TempDir dir;
    const std::string path = dir / "f.bin";
    // nocreate on a missing file creates nothing, whatever else is asked.
    for (const auto& c : cases) {
        if (!(c.mode & KVios::nocreate))
            continue;
        KFile f(path.c_str(), c.mode);
        EXPECT_TRUE(f.bad());
        EXPECT_EQ(f.GetFile(), nullptr);
        EXPECT_STREQ(f.GetName(), path.c_str());  // the name is kept all the same
        EXPECT_FALSE(ktest::Exists(path)) << c.text;
    }
    // Each mode does to an existing file what its text says.
    struct Effect {
        int mode;
        const char* write;
        const char* after;
    } effects[] = {
        {KVios::out, "N", "N"},                      // truncated
        {KVios::out | KVios::nocreate, "N", "Nld"},  // updated in place
        {KVios::out | KVios::app, "N", "oldN"},      // appended
        {KVios::inandout | KVios::app, "N", "oldN"},
        {KVios::in, "", "old"},
    };
    for (const auto& e : effects) {
        ASSERT_TRUE(WriteFile(path, "old"));
        {
            KFile f(path.c_str(), e.mode);
            ASSERT_TRUE(f.good()) << e.mode;
            if (*e.write)
                f.Write(e.write, 1);
        }
        EXPECT_EQ(ReadFile(path), e.after) << e.mode;
    }
}

TEST(kernel_File, WriteToFullDiskSetsBadAndCloseReleases) {
    const int before = ktest::OpenDescriptors();
    {
        KFile f("/dev/full", KVios::out);
        ASSERT_TRUE(f.good());
        std::string block(20000, 'x');  // beyond the stream buffer
        EXPECT_EQ(f.Write(block.data(), static_cast<int>(block.size())), 0);
        EXPECT_TRUE(f.bad());
        EXPECT_EQ(f.Close(), 0);
        EXPECT_EQ(f.GetFile(), nullptr);
        EXPECT_EQ(ktest::OpenDescriptors(), before);
    }
    {
        // A small write fails only when the buffer goes out: Flush reports it.
        KFile f("/dev/full", KVios::out);
        char c = 'x';
        EXPECT_EQ(f.WriteByte(&c), 1);
        f.Flush();
        EXPECT_TRUE(f.bad());
        EXPECT_EQ(f.Close(), 0);
    }
    {
        // A good stream whose last bytes fail at the close: Close reports fclose's failure.
        KFile f("/dev/full", KVios::out);
        char c = 'x';
        f.WriteByte(&c);
        EXPECT_NE(f.Close(), 0);
    }
    EXPECT_EQ(ktest::OpenDescriptors(), before);
}

TEST(kernel_File, TypedValuesAreLittleEndian) {
    TempDir dir;
    const std::string path = dir / "typed.bin";
    {
        KFile f(path.c_str(), KVios::out);
        f << static_cast<uint8_t>(0x01) << static_cast<int16_t>(-2) << static_cast<uint16_t>(0x1234)
          << static_cast<int32_t>(-3) << static_cast<uint32_t>(0xA1B2C3D4u) << 1.5 << 'c';
        const uint16_t words[2] = {0x0102, 0xFFFE};
        f.WriteWords(words, 2);
        EXPECT_TRUE(f.good());
    }
    const std::string expect(
        "\x01"
        "\xFE\xFF"
        "\x34\x12"
        "\xFD\xFF\xFF\xFF"
        "\xD4\xC3\xB2\xA1"
        "\x00\x00\x00\x00\x00\x00\xF8\x3F"
        "c"
        "\x02\x01\xFE\xFF",
        26);
    EXPECT_EQ(ReadFile(path), expect);

    KTextFile f(path.c_str(), KVios::in);  // the typed reads of a text file are raw as well
    uint8_t a;
    int16_t b;
    uint16_t c;
    int32_t d;
    uint32_t e;
    double g;
    char h;
    uint16_t words[2];
    f >> a >> b >> c >> d >> e >> g >> h;
    EXPECT_EQ(f.ReadWords(words, 2), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0x1234);
    EXPECT_EQ(d, -3);
    EXPECT_EQ(e, 0xA1B2C3D4u);
    EXPECT_EQ(g, 1.5);
    EXPECT_EQ(h, 'c');
    EXPECT_EQ(words[0], 0x0102);
    EXPECT_EQ(words[1], 0xFFFE);
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.ReadByte(&a), 0);  // a short read sets eof
    EXPECT_TRUE(f.eof());
    f.Seek(0, 0);  // and Seek clears it
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.Tell(), 0);
}

TEST(kernel_File, Strings) {
    TempDir dir;
    const std::string path = dir / "s.bin";
    {
        KFile f(path.c_str(), KVios::out);
        EXPECT_EQ(f.WriteString(KString("abc")), 1);
        EXPECT_EQ(f.WriteString(KString(254, 'z')), 1);
        EXPECT_EQ(f.WriteString(KString()), 1);
    }
    const std::string bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 4u + 255u + 1u);
    EXPECT_EQ(bytes.substr(0, 4),
              "\x03"
              "abc");
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 254);

    KFile f(path.c_str(), KVios::in);
    KString s, t, u("keep");
    EXPECT_EQ(f.ReadString(s), 1);
    EXPECT_EQ(s, "abc");
    KString locked("mine");
    locked.SetFlags(1);
    EXPECT_EQ(f.ReadString(locked), 1);  // read, but the locked string keeps its text
    EXPECT_EQ(locked, "mine");
    EXPECT_EQ(f.ReadString(t), 1);
    EXPECT_EQ(t.Length(), 0);
    EXPECT_EQ(f.ReadString(u), 0);  // nothing left: eof, the string as it was
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(u, "keep");
}

TEST(kernel_File, TessaroRefusesLongStrings) {
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    TempDir dir;
    const std::string path = dir / "s.bin";
    KFile f(path.c_str(), KVios::out);
    EXPECT_EQ(f.WriteString(KString(255, 'z')), 0);  // never a wrapped length byte
    EXPECT_TRUE(f.bad());
    f.Close();
    EXPECT_EQ(ReadFile(path), "");
}

TEST(kernel_FileDeathTest, SendoraChecksCallerErrors) {
    KRecordingReporter shows;  // prints the fatal text where the death test can see it
    TempDir dir;
    const std::string path = dir / "s.bin";
    EXPECT_EXIT(
        {
            KFile f(path.c_str(), KVios::out);
            f.WriteString(KString(255, 'z'));
        },
        testing::ExitedWithCode(1), "Assertion Failed : s.Length\\(\\) <= 254");
    EXPECT_EXIT(
        {
            KFile f;
            f.Open(path.c_str(), KVios::app);
        },
        testing::ExitedWithCode(1), "Assertion Failed : \\(mode & inandout\\) != 0");
    EXPECT_EXIT(
        {
            KFile f(path.c_str(), KVios::in);
            char buf[1];
            f.ReadLine(buf, 0, '\n');
        },
        testing::ExitedWithCode(1), "nMaxCount > 0");
}

TEST(kernel_File, StateAndAttach) {
    KFile none;
    EXPECT_TRUE(none.bad());  // born bad
    EXPECT_EQ(none.GetChar(), -1);
    EXPECT_EQ(none.Close(), 0);

    TempDir dir;
    const std::string path = dir / "a.bin";
    ASSERT_TRUE(WriteFile(path, "xy"));
    FILE* c = std::fopen(path.c_str(), "rb");
    {
        KFile f(c, 0);  // not owned: the destructor leaves it open
        EXPECT_TRUE(f.good());
        EXPECT_EQ(f.GetChar(), 'x');
        EXPECT_STREQ(f.GetName(), "");
    }
    EXPECT_EQ(std::fgetc(c), 'y');
    KFile g;
    EXPECT_EQ(g.Attach(nullptr), 0);
    EXPECT_TRUE(g.bad());
    EXPECT_EQ(g.Attach(c), 1);
    EXPECT_TRUE(g.good());
    EXPECT_EQ(g.Close(), 0);  // closes the C file
    EXPECT_TRUE(g.bad());
}

TEST(kernel_File, DosPathsFindMixedCaseTree) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Tax/Clients");
    ASSERT_TRUE(WriteFile(dir / "Tax/Clients/Smith.T95", "doc"));

    // Backslash DOS paths relative to a host directory, and the same file through a drive.
    const std::string dosPath = dir.path() + "\\TAX\\clients\\SMITH.t95";
    EXPECT_EQ(CanOpenFile(dosPath.c_str()), 1);
    KFile viaPath(dosPath.c_str(), KVios::in);
    EXPECT_EQ(viaPath.GetChar(), 'd');
    EXPECT_STREQ(viaPath.GetName(), dosPath.c_str());  // the name stays DOS text

    dos::SetDriveMap("Q=" + dir.path());
    KFile viaDrive("q:\\tax\\CLIENTS\\smith.T95", KVios::in);
    EXPECT_TRUE(viaDrive.good());
    EXPECT_EQ(viaDrive.GetChar(), 'd');
    // A new file keeps the case the program wrote, inside the existing folders.
    {
        KTextFile created("Q:\\TAX\\CLIENTS\\NEW.TXT", KVios::out);
        EXPECT_TRUE(created.good());
    }
    EXPECT_TRUE(ktest::Exists(dir / "Tax/Clients/NEW.TXT"));
    dos::ResetDriveMap();
}

}  // namespace
