// Loading last year's client files. Every file is written by oldclient from a description
// (the golden one excepted, typed by hand from the header block's layout).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/cellindex.h"
#include "engine/clientfile.h"
#include "engine/edition.h"
#include "engine/enginedims.h"
#include "engine/tempname.h"
#include "kernel/kbytes.h"
#include "stormcodec.h"
#include "testsupport.h"

namespace engine {
namespace {

// A temporary folder for the files and the engine's temporary files, and a client file whose
// libraries are the model's.
class LastYear {
public:
    explicit LastYear(const char* edition = nullptr) {
        SetTempNameDirectory(work_.path().c_str());
        if (edition)
            OverrideStringResource(kStringEditionCode, edition);
        opened_ = client_.OpenLibraries(TAX_MODEL_DIR);
    }

    // Writes a file from its description; empty when oldclient refused it.
    std::string Write(const std::string& name, const std::string& description) {
        const std::string text = files_ / (name + ".txt"), file = files_ / name;
        test::WriteFile(text, test::Text(description));
        const std::string command = std::string(TAX_OLDCLIENT) + " --library " + TAX_MODEL_DIR +
                                    "/QB1D.RES -o " + file + " " + text;
        return std::system(command.c_str()) == 0 ? file : std::string();
    }

    int Load(const std::string& path) { return client_.Load(path.c_str()); }
    // Writes a file from its description and loads it: Load's result, -1 when not written.
    int LoadDescribed(const std::string& description) {
        const std::string file = Write("client", description);
        return file.empty() ? -1 : Load(file);
    }

    std::string Text(uint32_t cell) {
        char buffer[256] = {};
        client_.Cells().GetText(cell, buffer, sizeof buffer);
        return buffer;
    }
    // The text of every cell of last year's data.
    std::vector<std::string> Dump() {
        std::vector<std::string> out;
        for (uint32_t cell = 500; cell < 20829; ++cell)
            out.push_back(Text(cell));
        return out;
    }
    // Files the engine left in its temporary folder.
    size_t TempFiles() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(work_.path()))
            ++n;
        return n;
    }

    // The first cell of last year's data whose value lies in a storage from `slot` on.
    static uint32_t CellFrom(int kind, uint16_t slot) {
        for (uint32_t cell = 500; cell < 20829; ++cell) {
            int k = 0;
            uint16_t d = 0;
            if (GetCellIndex()->Lookup(cell, k, d) && k == kind && d >= slot)
                return cell;
        }
        return 0;
    }

    ClientFile& Client() { return client_; }
    int Opened() const { return opened_; }

private:
    test::TempDir files_;
    testsupport::TempDir work_;
    ClientFile client_;
    int opened_ = 0;
};

const char kCells[] =
    "first \"SMITH\"\n"
    "cell 500 \"JOHN\"\n"
    "cell 1131 12000\n"
    "cell 1333 -5.50\n"
    "cell 503 42\n";

TEST(engine_ClientFileLoad, EdgeCasesOfTheFile) {
    struct Row {
        const char* what;
        std::string description;
        int loaded;
        uint16_t flags;  // after loading
    };
    const std::vector<Row> rows = {
        {"header block only (572 bytes)", "", 1, 0},
        {"file version 940", "file-version 940\n" + std::string(kCells), 0, 0},
        {"file version 943", "file-version 943\n" + std::string(kCells), 0, 0},
        {"file version 941", "file-version 941\n" + std::string(kCells), 1, 0},
        {"file version 942", "file-version 942\n" + std::string(kCells), 1, 0},
        {"implode bit over a plain body", "body marked\n" + std::string(kCells), 1, 0x8000},
        {"bits 12 to 14 all set", "flags 0x7007\n" + std::string(kCells), 1, 0x0007},
        {"bits 12 and 13 only", "flags 0x3007\n" + std::string(kCells), 1, 0x3007},
        {"converted from the Morvex product", "flags2 0x2000\n" + std::string(kCells), 0, 0},
        {"other bits of the second flags", "flags2 0x1fff\n" + std::string(kCells), 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LastYear y;
        ASSERT_EQ(y.Opened(), 1);
        const std::string file = y.Write("client", row.description);
        ASSERT_FALSE(file.empty());
        if (row.description.empty()) {
            EXPECT_EQ(std::filesystem::file_size(file), 572u);
        }
        ASSERT_EQ(y.Load(file), row.loaded);
        if (!row.loaded)
            continue;
        EXPECT_EQ(y.Client().GetFlags(), row.flags);
        if (row.description.empty()) {
            EXPECT_EQ(y.Text(1131), "0");
            continue;
        }
        EXPECT_EQ(y.Text(500), "JOHN");
        EXPECT_EQ(y.Text(1131), "12000");
        EXPECT_EQ(y.Text(1333), "-5.50");
        EXPECT_EQ(y.Text(503), "42");
    }
}

TEST(engine_ClientFileLoad, QuebecDataAndTheEdition) {
    LastYear probe;
    const uint32_t quebecAmount = LastYear::CellFrom(kKindDecimal, kDecimalSplit);
    ASSERT_NE(quebecAmount, 0u);
    const std::string q = "cell " + std::to_string(quebecAmount) + " 7.25\n";
    struct Row {
        const char* what;
        const char* edition;
        std::string description;
        int loaded;
        const char* quebecText;
    };
    const std::vector<Row> rows = {
        {"Quebec data read", nullptr, q, 1, "7.25"},
        {"Quebec data the edition cannot take", "QX", q, 0, ""},
        {"no Quebec data, edition without it", "QX", kCells, 1, ""},
        {"negative mark: refused without the Quebec part", "QX", q + "quebec-mark -1\n", 0, ""},
        {"negative mark: the Quebec cells are not read", nullptr, q + "quebec-mark -1\n", 1,
         "0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LastYear y(row.edition);
        ASSERT_EQ(y.Opened(), 1);
        const std::string file = y.Write("client", row.description);
        ASSERT_FALSE(file.empty());
        ASSERT_EQ(y.Load(file), row.loaded);
        if (row.loaded && *row.quebecText) {
            EXPECT_EQ(y.Text(quebecAmount), row.quebecText);
        }
    }
}

TEST(engine_ClientFileLoad, DataVersion301ReadsTheQuebecAmountsFromTwoRuns) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    const uint32_t first = LastYear::CellFrom(kKindDecimal, kDecimalSplit);
    const uint32_t second = LastYear::CellFrom(kKindDecimal, kDecimalSplit + 958);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    const std::string file =
        y.Write("old", "data-version 301\ncell " + std::to_string(first) + " 1.01\ncell " +
                           std::to_string(second) + " 2.02\n");
    ASSERT_FALSE(file.empty());
    const test::Bytes bytes = test::ReadFile(file);
    EXPECT_NE(bytes[176 + 4] | bytes[176 + 5], 0) << "the second run is written";
    ASSERT_EQ(y.Load(file), 1);
    EXPECT_EQ(y.Text(first), "1.01");
    EXPECT_EQ(y.Text(second), "2.02");
}

TEST(engine_ClientFileLoad, PlainAndImplodedLoadTheSameCells) {
    std::vector<std::string> dumps[2];
    for (int imploded = 0; imploded < 2; ++imploded) {
        LastYear y;
        ASSERT_EQ(y.Opened(), 1);
        const std::string file =
            y.Write("client", std::string(kCells) + (imploded ? "body imploded\n" : ""));
        ASSERT_FALSE(file.empty());
        const size_t before = y.TempFiles();
        ASSERT_EQ(y.Load(file), 1);
        EXPECT_EQ(y.Client().GetFlags() & 0x8000, imploded ? 0x8000 : 0);
        dumps[imploded] = y.Dump();
        // The holder and the tables keep their files while the client file lives; the expanded
        // copy is gone.
        EXPECT_EQ(y.TempFiles(), before + 3 + (GetEditionFlags().wFirst ? 1 : 0));
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(dumps[0][1131 - 500], "12000");
}

TEST(engine_ClientFileLoad, BodyImplodedByLibstormLoads) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    const std::string file = y.Write("client", kCells);
    ASSERT_FALSE(file.empty());
    test::Bytes bytes = test::ReadFile(file);
    const test::Bytes body(bytes.begin() + kClientHeaderSize, bytes.end());
    const test::Bytes imploded = test::StormImplode(body);
    ASSERT_GE(imploded.size(), 2u);
    bytes.resize(kClientHeaderSize);
    bytes[kHeaderFlags + 1] |= 0x80;
    PutLE32(bytes.data() + kHeaderImplodedSize, static_cast<uint32_t>(imploded.size()));
    bytes.insert(bytes.end(), imploded.begin(), imploded.end());
    test::WriteFile(file, bytes);
    ASSERT_EQ(y.Load(file), 1);
    EXPECT_EQ(y.Text(500), "JOHN");
    EXPECT_EQ(y.Text(1333), "-5.50");
}

TEST(engine_ClientFileLoad, GoldenFileTypedByHand) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    const test::Bytes golden = test::GoldenBlock("lastyear-tiny.hex", "tiny");
    ASSERT_EQ(golden.size(), 590u);
    const std::string written = y.Write("tiny", "cell 503 1234\ncell 507 12.34\n");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(test::ReadFile(written), golden) << "oldclient writes the typed bytes";
    testsupport::TempDir dir;
    const std::string path = dir / "tiny.old";
    test::WriteFile(path, golden);
    ASSERT_EQ(y.Load(path), 1);
    EXPECT_EQ(y.Text(503), "1234");
    EXPECT_EQ(y.Text(507), "12.34");
    EXPECT_EQ(y.Text(504), "0");
}

TEST(engine_ClientFileLoad, SelectFormPresentAndAbsent) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    ASSERT_EQ(y.LoadDescribed("form TOADBL 1 \"X\"\nform TOADBL 2 3.50\n"), 1);
    ClientFile& c = y.Client();
    ASSERT_EQ(c.SelectForm(50), kFormLoaded);
    EXPECT_EQ(y.Text(1), "X");
    EXPECT_EQ(y.Text(2), "3.50");
    EXPECT_STREQ(c.AliasName(), "TOADBL");
    // Not in the directory, and a negative number: absent; the arena is not touched.
    EXPECT_EQ(c.SelectForm(3), 0);
    EXPECT_EQ(c.SelectForm(-1), 0);
    EXPECT_STREQ(c.AliasName(), "TOADBL");
    // A form without stored data: absent, its cells zero.
    ASSERT_EQ(c.SelectForm(191), kFormDefaults);
    EXPECT_STREQ(c.AliasName(), "TOWBCT");
    EXPECT_EQ(y.Text(4), "0.00");
    // Back to the first: its data was stored when it was left.
    ASSERT_EQ(c.SelectForm(50), kFormLoaded);
    EXPECT_EQ(y.Text(1), "X");
}

// A form loaded into and stored from memory of the caller's: the arena and the current form
// stay as they were, and a store for the current form reaches the arena at once.
TEST(engine_ClientFileLoad, FormThroughGivenMemory) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    ASSERT_EQ(y.LoadDescribed("form TOADBL 1 \"X\"\nform TOADBL 2 3.50\n"), 1);
    ClientFile& c = y.Client();
    ASSERT_EQ(c.SelectForm(191), kFormDefaults);

    struct Memory {
        explicit Memory(ClientFile& c, int number) {
            uint16_t i = 0, t = 0, d = 0;
            c.Records().GetCounts(number, i, t, d);
            ints.resize(i);
            text.resize(t, 0xEE);
            decimals.resize(d);
        }
        FormMemory View() { return {ints.data(), text.data(), decimals.data()}; }
        std::vector<int6> ints;
        std::vector<uint8_t> text;
        std::vector<DecimalCell> decimals;
    };
    // Form TOADBL: cell 1 the first text entry, cell 2 the first amount.
    Memory adbl(c, 50);
    ASSERT_FALSE(adbl.decimals.empty());
    ASSERT_EQ(c.LoadFormMemory(50, adbl.View()), kFormLoaded);
    EXPECT_STREQ(reinterpret_cast<const char*>(adbl.text.data() + 2), "X");
    EXPECT_EQ(AmountValue(adbl.decimals[0]), 350);
    EXPECT_EQ(c.CurrentForm(), 191);
    EXPECT_STREQ(c.AliasName(), "TOWBCT");
    EXPECT_EQ(y.Text(4), "0.00") << "the arena keeps the current form";

    // Stored for a form that is not current: the next selection shows it.
    SetAmountValue(adbl.decimals[0], 725);
    ASSERT_EQ(c.StoreFormMemory(50, adbl.View()), 1);
    ASSERT_EQ(c.SelectForm(50), kFormLoaded);
    EXPECT_EQ(y.Text(1), "X");
    EXPECT_EQ(y.Text(2), "7.25");

    // Stored for the current form: the arena takes it, and leaving the form keeps it.
    SetAmountValue(adbl.decimals[0], 100);
    ASSERT_EQ(c.StoreFormMemory(50, adbl.View()), 1);
    EXPECT_EQ(y.Text(2), "1.00");
    ASSERT_EQ(c.SelectForm(191), kFormLoaded) << "stored when it was left";
    ASSERT_EQ(c.SelectForm(50), kFormLoaded);
    EXPECT_EQ(y.Text(2), "1.00");

    // A form without stored data: zero amounts and its default texts; the arena untouched.
    Memory bus(c, 193);
    std::fill(bus.decimals.begin(), bus.decimals.end(), DecimalCell{{1, 1, 1, 1, 1, 1, 1}});
    ASSERT_EQ(c.LoadFormMemory(193, bus.View()), kFormDefaults);
    EXPECT_EQ(AmountValue(bus.decimals[0]), 0);
    EXPECT_EQ(bus.text[0], 16) << "the first default entry's capacity";
    EXPECT_EQ(bus.text[2], 0);
    EXPECT_EQ(y.Text(2), "1.00");
    EXPECT_EQ(c.Records().HasStoredData(193), 0) << "loading does not store";

    // A form without cells, and numbers without a record.
    Memory none(c, 3);
    EXPECT_EQ(c.LoadFormMemory(3, none.View()), kFormEmpty);
    EXPECT_EQ(c.LoadFormMemory(0, adbl.View()), 0);
    EXPECT_EQ(c.StoreFormMemory(kFormCount + 1, adbl.View()), 0);
}

TEST(engine_ClientFileLoad, TablesInsideTheFile) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    const std::string file = y.Write("client",
                                     "record asset class \"10\" descrip \"Delivery van\" cost "
                                     "1200.00\n"
                                     "record asset class \"8\" descrip \"Desk\"\n"
                                     "record cca pool \"P1\" class \"10\" ucc_beg 5000.00\n");
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(y.Load(file), 1);
    DbfCursor& asset = y.Client().Asset();
    ASSERT_EQ(asset.GetRecordCount(), 2u);
    char text[64];
    ASSERT_EQ(asset.GotoRecord(1), 0);
    asset.GetFieldText(text, sizeof text, "descrip");
    EXPECT_STREQ(text, "Delivery van");
    asset.GetFieldText(text, sizeof text, "cost");
    EXPECT_STREQ(text, "     1200.00");
    ASSERT_EQ(asset.GotoRecord(2), 0);
    asset.GetFieldText(text, sizeof text, "class");
    EXPECT_STREQ(text, "8");
    DbfCursor& cca = y.Client().Cca();
    ASSERT_EQ(cca.GetRecordCount(), 1u);
    ASSERT_EQ(cca.GotoRecord(1), 0);
    cca.GetFieldText(text, sizeof text, "pool");
    EXPECT_STREQ(text, "P1");
}

TEST(engine_ClientFileLoad, HeaderFieldsCarriedUnchanged) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    const std::string file =
        y.Write("client", "second \"TREMBLAY\"\nfield80 7 \"ABCDEFG\"\nword90 0x1234\n");
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(y.Load(file), 1);
    ClientFile& c = y.Client();
    EXPECT_STREQ(c.SecondText(), "TREMBLAY");
    int size = 0;
    const uint8_t* field = c.Field80(size);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(field[0], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field + 1), 7), "ABCDEFG");
    EXPECT_EQ(c.GetWord90(), 0x1234);
    c.SetWord90Bits(0x0100);
    EXPECT_EQ(c.GetWord90(), 0x0304);  // 0x0100 | (0x1234 & 0x8e07 = 0x0204)
    c.SetField80(1, "XY");
    EXPECT_EQ(field[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field + 1), 7),
              std::string("XY\0\0\0\0\0", 7));
}

TEST(engine_ClientFileLoad, OpenTablesMakesAnEmptyClientFile) {
    LastYear y;
    ASSERT_EQ(y.Opened(), 1);
    ClientFile& c = y.Client();
    ASSERT_EQ(c.OpenTables(), 1);
    EXPECT_EQ(c.GetTokenArray().Word(0), kTokensDefaults);
    EXPECT_EQ(y.Text(1131), "0");
    EXPECT_GE(c.Asset().FieldIndex("descrip"), 0) << "the asset table has its layout";
}

// The stored token words reach their token indexes through the model's token maps, in either
// numbering and from either data version; the indexes no stored word reaches keep the value the
// array was made with.
TEST(engine_ClientFileLoad, TokensThroughTheModelsTokenMaps) {
    struct Row {
        const char* what;
        const char* description;
    };
    const Row rows[] = {
        {"token-number order", ""},
        {"index order of version 402 (fm2tkn)", "token-numbering 0\n"},
        {"index order of version 301 with Quebec data (fm2tkn of 301)",
         "data-version 301\nquebec yes\ntoken-numbering 1\n"},
        {"index order of version 301, federal only (t1fm2tkn of 301)",
         "data-version 301\ntoken-numbering 0\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LastYear y;
        ASSERT_EQ(y.Opened(), 1);
        ASSERT_EQ(y.LoadDescribed(std::string(row.description) +
                                  "cell 500 \"JOHN\"\ntokens 0x0111 0x0123 0x0203 0x0122\n"),
                  1);
        const TokenArray& tokens = y.Client().GetTokenArray();
        ASSERT_EQ(tokens.Count(), kFormCount);
        EXPECT_EQ(tokens.Word(0), 0x0111);
        EXPECT_EQ(tokens.Word(1), 0x0123);
        EXPECT_EQ(tokens.Word(2), 0x0203);
        EXPECT_EQ(tokens.Word(3), 0x0122);
        EXPECT_EQ(tokens.Word(4), kTokensCreated);
        EXPECT_EQ(tokens.Word(kFormCount - 1), kTokensCreated);
    }
}

// The sample workspace's files of last year, as tessaro's list names them.
TEST(engine_ClientFileLoad, SampleFilesLoad) {
    const std::string dir = std::string(TAX_BINARY_DIR) + "/samples/workspace/lastyear";
    std::ifstream list(dir + "/tessaro.lst");
    std::string name;
    int files = 0;
    while (list >> name) {
        SCOPED_TRACE(name);
        LastYear y;
        ASSERT_EQ(y.Opened(), 1);
        EXPECT_EQ(y.Load(dir + "/" + name), 1);
        EXPECT_FALSE(y.Text(500).empty()) << "the taxpayer's name";
        ++files;
    }
    EXPECT_GE(files, 3);
}

// Damaged files: each a file written by oldclient, then cut or patched. None may crash or read
// outside what the file holds (the sanitizer build runs this too), and none leaves a temporary
// file behind once the client file is gone.
TEST(engine_ClientFileLoad, DamagedFilesAreRefusedCleanly) {
    auto put16 = [](test::Bytes& b, size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    struct Row {
        const char* what;
        bool imploded;
        std::function<void(test::Bytes&)> patch;
        int loaded;
    };
    const std::string forms = std::string(kCells) + "form TOADBL 1 \"X\"\nform WBCT 4 77\n";
    const std::vector<Row> rows = {
        {"empty file", false, [](test::Bytes& b) { b.clear(); }, 0},
        {"header cut at 571", false, [](test::Bytes& b) { b.resize(571); }, 0},
        {"header cut at 100", false, [](test::Bytes& b) { b.resize(100); }, 0},
        {"imploded body cut short", true,
         [](test::Bytes& b) { b.resize(std::max<size_t>(b.size(), 8) - 8); }, 0},
        {"imploded body cut to two bytes", true, [](test::Bytes& b) { b.resize(574); }, 0},
        {"imploded size past the end", true,
         [&](test::Bytes& b) { put16(b, kHeaderImplodedSize + 2, 0x7fff); }, 1},
        {"form data section longer than the file", false,
         [&](test::Bytes& b) { put16(b, kHeaderFormDataSection + 4, 0xfff0); }, 0},
        {"form data section past the end", false,
         [&](test::Bytes& b) { put16(b, kHeaderFormDataSection + 2, 0x0100); }, 0},
        {"form data chunk larger than its buffer", false,
         [&](test::Bytes& b) {
             const uint32_t at = GetLE32(b.data() + kHeaderFormDataSection);
             put16(b, at, 0xffff);
         },
         0},
        {"form data chunk with a packed length past its section", false,
         [&](test::Bytes& b) {
             const uint32_t at = GetLE32(b.data() + kHeaderFormDataSection);
             put16(b, at + 2, 0xfff0);
         },
         0},
        // Positions past the end read as none: the forms load as new.
        {"positions section past the end", false,
         [&](test::Bytes& b) { put16(b, kHeaderPositionsSection + 2, 0x0100); }, 1},
        // The run goes on into the bytes after it, which are no packed codes.
        {"6-byte section longer than the file", false,
         [&](test::Bytes& b) { put16(b, kHeaderSixByteSection + 4, 0xfff0); }, 0},
        {"6-byte section past the end", false,
         [&](test::Bytes& b) { put16(b, kHeaderSixByteSection + 2, 0x0100); }, 1},
        {"6-byte section with a bad code", false,
         [&](test::Bytes& b) { b[GetLE32(b.data() + kHeaderSixByteSection) + 4] = 0x80; }, 0},
        {"token count past the end", false,
         [&](test::Bytes& b) { put16(b, kHeaderTokenSection + 4, 0xfff0); }, 1},
        {"asset table past the end", false,
         [&](test::Bytes& b) {
             put16(b, kHeaderAssetSection + 2, 0x0100);
             put16(b, kHeaderAssetSection + 4, 0x0100);
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            LastYear y;
            ASSERT_EQ(y.Opened(), 1);
            const std::string file = y.Write(
                "client", forms + "tokens 5 6 7\n" + (row.imploded ? "body imploded\n" : ""));
            ASSERT_FALSE(file.empty());
            test::Bytes bytes = test::ReadFile(file);
            row.patch(bytes);
            test::WriteFile(file, bytes);
            EXPECT_EQ(y.Load(file), row.loaded);
            // Only the data holder's and the tables' files: no expanded copy is left.
            EXPECT_LE(y.TempFiles(), 3u + (GetEditionFlags().wFirst ? 1 : 0));
            if (row.loaded) {
                EXPECT_EQ(y.Text(500), "JOHN");
            }
        }
    }
}

}  // namespace
}  // namespace engine
