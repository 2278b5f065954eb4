// ESP files: the header for each addressee, the delivered name, the imploded body checked with
// our explode and libstorm's, the batch.dbf row and counters, and the failures that must leave
// everything as it was.

#include "efile/batches/esp.h"

#include <StormLib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "efile/core/compress.h"
#include "efile/core/counters.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "kernel/kfilehelp.h"
#include "platform/dcl/dcl.h"
#include "tests/efile/efiling_test_util.h"

namespace {

const KClockTime kClock{2003, 3, 5, 14 * 3600 + 7 * 60 + 30};

// Text enough that the codec copies runs, and every byte value once.
std::string SourceBytes() {
    // The line number goes round modulo 17, so the text repeats after 17 lines. These take 10 * 36
    // + 7 * 37 = 619 bytes, well within a 4096-byte dictionary, while the 300 lines together are
    // longer than the dictionary.
    std::string s;
    for (int i = 0; i < 300; ++i)
        s += "Tirvane record " + std::to_string(i % 17) + " 0000123456 ABCDEF\r\n";
    // The counter is an int because an 8-bit one could never reach 256. The zero byte among these
    // values means the result must be handled by its length, not as a C string.
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

// Explodes body with the program's own decoder and returns whatever was written, even when the
// decoder fails, so a caller has to look at result as well. The callbacks capture nothing; their
// state travels through the pointer p.
std::string OurExplode(const std::string& body, int* result) {
    struct Io {
        const std::string* in;
        size_t at = 0;
        std::string out;
    } io{&body, 0, {}};
    auto read = [](uint8_t* buffer, uint32_t size, void* p) -> int32_t {
        auto* s = static_cast<Io*>(p);
        // Gives at most what is left, so a read past the end copies nothing and returns 0.
        const size_t n = std::min<size_t>(size, s->in->size() - s->at);
        std::memcpy(buffer, s->in->data() + s->at, n);
        s->at += n;
        return static_cast<int32_t>(n);
    };
    auto write = [](const uint8_t* buffer, uint32_t size, void* p) -> int {
        static_cast<Io*>(p)->out.append(reinterpret_cast<const char*>(buffer), size);
        return 1;
    };
    auto work = dcl::Workspace::Create();
    *result = dcl::Explode(read, write, &io, *work);
    return io.out;
}

// Explodes body with libstorm. A refusal comes back as a text that cannot equal the source, so the
// caller's comparison fails and shows the reason.
std::string StormExplode(const std::string& body, size_t expected) {
    std::string out(expected + 4096, '\0');
    // In and out: the capacity before the call, the decoded length after it. The 4096 spare bytes
    // let a body that decodes to slightly too much show up as a wrong result.
    int size = static_cast<int>(out.size());
    std::string in = body;
    if (SCompExplode(out.data(), &size, in.data(), static_cast<int>(in.size())) == 0)
        return "(libstorm refused the body)";
    out.resize(static_cast<size_t>(size));
    return out;
}

// The rewrites of efile.ini fail from the n-th on, once (the rewrites after it succeed).
int gRenameCount = 0;
int gRenameFailing = 0;
// Makes the n-th rename from now fail without touching either file, and lets the others through.
// With n = 2 the first counter is already rewritten when the second rewrite is refused, and the
// third rename, which puts the first counter back, succeeds. The function stays installed until
// SetRenameFunctionForTest(nullptr).
void FailRenames(int n) {
    gRenameCount = 0;
    gRenameFailing = n;
    SetRenameFunctionForTest([](const char* from, const char* to) {
        return ++gRenameCount != gRenameFailing && std::rename(from, to) == 0;
    });
}

// Runs CreateEspFile in a working directory of its own, with a fixed clock and a picker that
// answers at once instead of showing a dialog. Fresh() lays out the files, a test then changes
// what its case needs, runs the command and compares the ESP file, batch.dbf, the counters and the
// source. Tests with several cases call Fresh() before each one, since a successful run moves the
// counters and removes the source.
class efile_Esp : public efiletest::WorkDirTest {
protected:
    void SetUp() override {
        KSetClock(&kClock);
        ASSERT_EQ(AllocCompressBuffer(), 1);
        UseProductResources();
        Fresh();
        SetEspPicker([this](const char* output, std::string& chosen) {
            pickerOutput_ = output;
            chosen = source_;
            return pickerResult_;
        });
    }
    // The working directory of a new command: efile.ini (Batch_Number 5, ESP_Number 37,
    // EPS_Dest 31), an empty batch.dbf, the Batch directory and the source one level up.
    void Fresh() {
        std::filesystem::remove_all(Path("batch"));
        std::filesystem::remove_all(Path("up"));
        std::filesystem::remove(TablePath(TABLE_BATCH));
        std::filesystem::create_directories(Path("batch"));
        std::filesystem::create_directories(Path("up"));
        // 0x25 is 37, in base 36 "11" (36 + 1), hence the extension .011 in the expected names.
        SetIni("0x00000025");
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_BATCH), TablePath(TABLE_BATCH)), 1);
        source_ = Path("up/XE123456.PSR");
        Write("up/XE123456.PSR", SourceBytes());
        pickerResult_ = 1;
        reporter_.Clear();
    }

    // The picker holds this fixture's address, so it has to be taken out before the fixture goes.
    void TearDown() override {
        SetEspPicker(nullptr);
        KSetClock(nullptr);
    }

    // Writes the whole of efile.ini anew, which also puts Batch_Number back to 5.
    void SetIni(const char* espNumber, const char* espDest = "31") {
        std::string dest = std::string("EPS_Dest=") + espDest;
        std::string esp = std::string("ESP_Number=") + espNumber;
        std::string batch = "Batch=" + Path("batch") + "/";
        WriteEfileIni({"[Path]", batch.c_str(), "[EFile]", dest.c_str(), "Batch_Number=0x00000005",
                       esp.c_str()});
    }

    // The live rows of batch.dbf.
    int LiveRows() {
        DbfTable t;
        EXPECT_EQ(t.Open(TablePath(TABLE_BATCH).c_str()), 1);
        int live = 0;
        // Records count from 1. A deleted row stays in the file with a mark, so the record count
        // alone would not show that a row was taken back.
        for (uint32_t i = 1; i <= t.GetRecordCount(); ++i) {
            t.Go(static_cast<int32_t>(i));
            live += t.IsDeleted() ? 0 : 1;
        }
        return live;
    }

    // Nothing of a failed command is left.
    void ExpectNothingLeft(const char* what, uint32_t espNumber) {
        EXPECT_FALSE(ktest::Exists(Path("batch/O0000005.ESP"))) << what;
        EXPECT_EQ(LiveRows(), 0) << what;
        EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 5u) << what;
        // The caller passes the number read before the command, because some cases start from
        // another one than 37.
        EXPECT_EQ(ReadEFileCounter(INI_KEY_ESP_NUMBER), espNumber) << what;
        EXPECT_EQ(Read("up/XE123456.PSR"), SourceBytes()) << what;
    }

    std::string source_;
    // The output path the command handed to the picker.
    std::string pickerOutput_;
    int pickerResult_ = 1;
};

TEST_F(efile_Esp, WrapsTheSourceBooksItAndAdvancesTheCounters) {
    ASSERT_EQ(CreateEspFile(), 1);
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_ESP_CREATED});
    EXPECT_EQ(pickerOutput_, Path("batch") + "/O0000005.ESP");

    const std::string esp = Read("batch/O0000005.ESP");
    const std::string header = "TYPE: Tirvane+\r\nTO: OXA_CEN\r\nFILE: TE123456.011\r\n\r\n";
    // An ASSERT, because the substr after it throws if the file is shorter than the header.
    ASSERT_EQ(esp.substr(0, header.size()), header);
    // Binary literals, 4096-byte dictionary.
    EXPECT_EQ(esp.substr(header.size(), 2), std::string("\x00\x06", 2));

    EXPECT_FALSE(ktest::Exists(source_));
    EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 6u);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_ESP_NUMBER), 38u);

    DbfTable t;
    ASSERT_EQ(t.Open(TablePath(TABLE_BATCH).c_str()), 1);
    ASSERT_EQ(t.GetRecordCount(), 1u);
    std::string text;
    int32_t n = -1;
    EXPECT_TRUE(t.GetField(FIELD_BATCH_NAME, text) && text == "O0000005.ESP") << text;
    EXPECT_TRUE(t.GetField(FIELD_NAME, text) && text == "TE123456.011") << text;
    EXPECT_TRUE(t.GetField(FIELD_PATH, text) && text == Path("up") + "/") << text;
    EXPECT_TRUE(t.GetField(FIELD_DATE, text) && text == "20030305") << text;
    EXPECT_TRUE(t.GetField(FIELD_TIME, n) && n == kClock.seconds) << n;
    // These fields are expected to be 0, so n starts again from -1 each time; a value left over
    // from the field before cannot pass.
    for (const char* f : {FIELD_NOGS, FIELD_NOGSL, FIELD_NOST, FIELD_CRYPTED}) {
        n = -1;
        EXPECT_TRUE(t.GetField(f, n) && n == 0) << f;
    }
}

// The whole file for each addressee: the header bytes, then a body that both explodes give
// back as the source.
TEST_F(efile_Esp, HeaderByTheSourcesSecondLetterThenTheBody) {
    // The letter is matched in either case: E, U and Y each give a TO line, A gives none. Only the
    // first letter of the name becomes T, the rest keeps its case, so xu000002.psr is delivered as
    // Tu000002.011.
    const struct {
        const char* source;
        const char* header;
    } cases[] = {
        {"XE123456.PSR", "TYPE: Tirvane+\r\nTO: OXA_CEN\r\nFILE: TE123456.011\r\n\r\n"},
        {"XU000002.PSR", "TYPE: Tirvane+\r\nTO: OXA_SHR\r\nFILE: TU000002.011\r\n\r\n"},
        {"xu000002.psr", "TYPE: Tirvane+\r\nTO: OXA_SHR\r\nFILE: Tu000002.011\r\n\r\n"},
        {"XY000003.PSR", "TYPE: Tirvane+\r\nTO: OXA_WST\r\nFILE: TY000003.011\r\n\r\n"},
        {"XA000001.PSR", "TYPE: Tirvane+\r\nFILE: TA000001.011\r\n\r\n"},
    };
    for (const auto& c : cases) {
        // Puts the counters back to 5 and 37, so each case writes O0000005.ESP and delivers a .011
        // name.
        Fresh();
        std::filesystem::remove(source_);
        source_ = Path("up/") + c.source;
        Write(std::string("up/") + c.source, SourceBytes());
        ASSERT_EQ(CreateEspFile(), 1) << c.source;
        const std::string esp = Read("batch/O0000005.ESP");
        const std::string header = c.header;
        ASSERT_EQ(esp.substr(0, header.size()), header) << c.source;
        const std::string body = esp.substr(header.size());
        int result = -1;
        EXPECT_EQ(OurExplode(body, &result), SourceBytes()) << c.source;
        EXPECT_EQ(result, dcl::kOk);
        // A second, independent decoder: an error that our implode and explode share would go
        // unnoticed if only ours read the body.
        EXPECT_EQ(StormExplode(body, SourceBytes().size()), SourceBytes()) << c.source;
    }
    // A name of one letter has no second letter and so gets no TO line. With a full path the
    // letter comes from the file name, E here, and not from the path's own second character.
    EXPECT_EQ(MakeEspHeader("X", "T.011"), "TYPE: Tirvane+\r\nFILE: T.011\r\n\r\n");
    EXPECT_EQ(MakeEspHeader("C:\\TAX\\XE1.PSR", "T.011"),
              "TYPE: Tirvane+\r\nTO: OXA_CEN\r\nFILE: T.011\r\n\r\n");
}

TEST_F(efile_Esp, DeliveredNameCarriesTheBase36Counter) {
    // The number becomes three base-36 digits: 1295 = 35 * 36 + 35 gives 0ZZ, and 46655 = 36 * 36
    // * 36 - 1 gives ZZZ, the last that fits. Both kinds of slash end the directory part, and a
    // name without an extension just gets one added.
    const struct {
        const char* source;
        int64_t number;
        const char* name;
    } cases[] = {
        {"C:\\TAX\\XE123456.PSR", 37, "TE123456.011"},
        {"XE123456.PSR", 0, "TE123456.000"},
        {"xu000002.psr", 1295, "Tu000002.0ZZ"},
        {"/a/XY000003.PSR", 46655, "TY000003.ZZZ"},
        {"NOEXT", 1, "TOEXT.001"},
    };
    for (const auto& c : cases) {
        std::string name;
        ASSERT_EQ(MakeEspDeliveredName(c.source, c.number, name), 1) << c.source;
        EXPECT_EQ(name, c.name);
    }
    // 46656 would need a fourth digit: the call reports 30201, returns 0 and leaves the caller's
    // string alone.
    std::string name = "kept";
    EXPECT_EQ(MakeEspDeliveredName("XE123456.PSR", 46656, name), 0);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{30201});
}

// Every failure leaves no ESP file, no live batch.dbf row, the counters and the source.
TEST_F(efile_Esp, FailuresLeaveEverythingAsItWas) {
    struct Failure {
        const char* name;
        std::function<void()> prepare;
        std::vector<uint16_t> messages;
    };
    // Some values sit on a limit: 0xB640 is 46656, the first number past ZZZ. The directory of 80
    // letters is never created, so message 30020 rather than 24 shows that the length is checked
    // before the source is opened.
    const Failure failures[] = {
        {"Cancel in the picker", [this] { pickerResult_ = 0; }, {}},
        {"no ESP destination", [this] { SetIni("0x00000025", "0"); }, {30000}},
        {"an unknown ESP destination", [this] { SetIni("0x00000025", "99"); }, {30000}},
        {"a source path over 80 characters",
         [this] { source_ = Path("up/") + std::string(80, 'd') + "/XE123456.PSR"; },
         {30020}},
        {"ESP_Number beyond three characters", [this] { SetIni("0x0000B640"); }, {30201}},
        {"a missing source", [this] { source_ = Path("up/XE999999.PSR"); }, {24}},
        {"a source that cannot be read",
         [this] {
             // A directory under the source's name: the path exists, so this is not the missing
             // source of message 24, but it cannot be read as a file.
             std::filesystem::create_directories(Path("up/XE000001.PSR"));
             source_ = Path("up/XE000001.PSR");
         },
         {30016}},
        {"an output that cannot be created",
         [this] { std::filesystem::remove_all(Path("batch")); },
         {24}},
        {"an output name that something else holds",
         [this] { std::filesystem::create_symlink("/dev/full", Path("batch/O0000005.ESP")); },
         {24}},
        {"no batch.dbf", [] { std::filesystem::remove(TablePath(TABLE_BATCH)); }, {30008}},
        {"efile.ini cannot be rewritten", [] { FailRenames(1); }, {25}},
        {"Batch_Number cannot be rewritten", [] { FailRenames(2); }, {25}},
        {"a batch.dbf without CRYPTED",
         [] {
             // The table opens, but a row cannot be filled without CRYPTED, which gives 30010
             // instead of the 30008 for a missing table. By then the ESP file and the row may need
             // undoing.
             static const TableField fields[] = {{FIELD_BATCH_NAME, 'C', 13}, {FIELD_NOGS, 'N', 10},
                                                 {FIELD_NOGSL, 'N', 1},       {FIELD_NOST, 'N', 10},
                                                 {FIELD_NAME, 'C', 80},       {FIELD_PATH, 'C', 80},
                                                 {FIELD_DATE, 'C', 8},        {FIELD_TIME, 'N', 6}};
             std::filesystem::remove(TablePath(TABLE_BATCH));
             ASSERT_EQ(CreateTable({TABLE_BATCH, fields}, TablePath(TABLE_BATCH)), 1);
         },
         {30010}},
    };
    for (const Failure& f : failures) {
        Fresh();
        f.prepare();
        // Read after prepare and before the command, since some cases write another ESP_Number.
        const uint32_t espNumber = ReadEFileCounter(INI_KEY_ESP_NUMBER);
        EXPECT_EQ(CreateEspFile(), 0) << f.name;
        // Has to come off before the next Fresh(), or a later case would still run through the
        // failing rename.
        SetRenameFunctionForTest(nullptr);
        EXPECT_EQ(reporter_.MessageIds(), f.messages) << f.name;
        // A name held by something else is never written over.
        if (std::filesystem::is_symlink(Path("batch/O0000005.ESP"))) {
            EXPECT_EQ(std::filesystem::read_symlink(Path("batch/O0000005.ESP")), "/dev/full");
            // ExpectNothingLeft wants no such name in the directory, so the case's own link goes
            // first.
            std::filesystem::remove(Path("batch/O0000005.ESP"));
        }
        // Puts back what the case itself took away, so that the checks below can open the table
        // and look into the directory.
        std::filesystem::create_directories(Path("batch"));
        if (!ktest::Exists(TablePath(TABLE_BATCH))) {
            ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_BATCH), TablePath(TABLE_BATCH)), 1);
        }
        ExpectNothingLeft(f.name, espNumber);
    }
}

}  // namespace
