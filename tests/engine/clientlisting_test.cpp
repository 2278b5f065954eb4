// oldclient --list: what one of last year's files holds, read apart from the engine's client
// file: the cells, the token words, the forms with stored data and the tables' records.
#include <gtest/gtest.h>

#include <string>

#include "testsupport.h"

namespace engine {
namespace {

class Listing {
public:
    // Writes a file from its description: its path, empty when oldclient refused it.
    std::string Write(const std::string& description) {
        test::WriteFile(dir_ / "client.txt", test::Text(description));
        int status = 0;
        const std::string out = test::RunCommand(
            Tool() + " -o " + (dir_ / "client.94") + " " + (dir_ / "client.txt"), &status);
        EXPECT_EQ(status, 0) << out;
        return status == 0 ? dir_ / "client.94" : std::string();
    }
    // The listing of a file; `library` empty: the model's.
    std::string List(const std::string& file, int* status,
                     const std::string& library = std::string(TAX_MODEL_DIR) + "/QB1D.RES") {
        return test::RunCommand(
            std::string(TAX_OLDCLIENT) + " --library " + library + " --list " + file, status);
    }
    std::string Path(const char* name) const { return dir_ / name; }

private:
    static std::string Tool() {
        return std::string(TAX_OLDCLIENT) + " --library " + TAX_MODEL_DIR + "/QB1D.RES";
    }
    test::TempDir dir_;
};

const char kDescription[] =
    "cell 500 \"JOHN\"\n"
    "form TOADBL 1 \"X\"\n"
    "form TOADBL 2 350.00\n"
    "form WBCT 5 -77\n"
    "tokens 5 6 7\n"
    "record asset class \"10\" descrip \"Delivery van\" cost 1200.00\n"
    "record asset class \"8\" descrip \"Desk\"\n"
    "record cca pool \"P1\" class \"10\" ucc_beg 5000.00\n";

TEST(engine_OldclientListing, TokensFormsAndTableRecords) {
    Listing l;
    const std::string file = l.Write(kDescription);
    ASSERT_FALSE(file.empty());
    int status = 0;
    const std::string out = l.List(file, &status);
    ASSERT_EQ(status, 0) << out;
    for (const char* line : {
             "cell 500 = \"JOHN\" flags 0\n",
             "tokens numbering 99: 5 6 7\n",
             "form TOADBL (50) at 1\n  cell 1 = \"X\" flags 0\n  cell 2 = 350.00 flags 0\nform",
             "form TOWBCT (191) at ",
             "  cell 5 = -77 flags 0\n",
             "table asset: 2 records of 175 bytes\n"
             "  record 1: class \"10\" descrip \"Delivery van\" cost \"1200.00\"\n"
             "  record 2: class \"8\" descrip \"Desk\"\n",
             "table cca: 1 records of 431 bytes\n"
             "  record 1: pool \"P1\" class \"10\" ucc_beg \"5000.00\"\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << out;
    EXPECT_EQ(out.find("tslips"), std::string::npos) << "no tslips section was written";
}

// Without the model's libraries the forms are named by number and the records shown whole.
TEST(engine_OldclientListing, WithoutTheModel) {
    Listing l;
    const std::string file = l.Write(kDescription);
    ASSERT_FALSE(file.empty());
    int status = 0;
    const std::string out = l.List(file, &status, l.Path("NONE.RES"));
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("form 50 at 1\nform 191 at "), std::string::npos) << out;
    EXPECT_EQ(out.find("  cell 1 ="), std::string::npos) << out;
    EXPECT_NE(out.find("  record 2: \"8                                Desk\"\n"),
              std::string::npos)
        << out;
}

// Damaged sections are said so, and the rest is still listed.
TEST(engine_OldclientListing, DamagedSectionsAreNamed) {
    struct Case {
        const char* what;
        int entry;   // the section entry patched
        int offset;  // within it: 0 the position, 4 the length
        uint32_t value;
        const char* said;
    } cases[] = {
        {"a table section cut short", 98, 4, 40,
         "table asset is no dBASE header and packed chunks"},
        {"a table section past the end", 106, 0, 0xFFFF00, "table cca is no dBASE header"},
        {"the form data cut short", 208, 4, 10, "section form-data is no whole run"},
        {"the positions where the position wraps", 224, 0, 0xFFFFFFFF,
         "section positions at 4294967295"},
        {"a table where the position wraps", 98, 0, 0xFFFFFFF0, "table asset is no dBASE header"},
        {"a record count past the records", -1, 0, 0, "(the records end after 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listing l;
        const std::string file = l.Write(kDescription);
        ASSERT_FALSE(file.empty());
        test::Bytes bytes = test::ReadFile(file);
        auto put = [&](size_t at, uint32_t v, int width) {
            for (int k = 0; k < width; ++k)
                bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
        };
        if (c.entry < 0) {
            // The asset table's stored record count.
            const size_t at = bytes[98] | (bytes[99] << 8) | (bytes[100] << 16);
            put(at + 4, 9, 4);
        } else {
            put(static_cast<size_t>(c.entry + c.offset), c.value, c.offset == 0 ? 4 : 2);
        }
        test::WriteFile(file, bytes);
        int status = 0;
        const std::string out = l.List(file, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_NE(out.find("cell 500 = \"JOHN\""), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace engine
