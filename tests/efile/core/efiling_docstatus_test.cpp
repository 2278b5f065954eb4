// The e-filing status bytes of client documents, rewritten in place.

#include <gtest/gtest.h>

#include "efile/core/docstatus.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "main/docheader.h"
#include "tests/efile/efiling_test_util.h"
#include "tools/fixtures/docfile.h"

namespace {

const char kDoc[] = R"(
name "DOE JOHN"
password "ABC"
status 7 1 1 1
form towsnd
  copy 1
    0 S "X"
)";

class efile_DocStatus : public efiletest::WorkDirTest {
protected:
    std::string Doc(const std::string& name, const std::string& extra = {}) {
        std::string err;
        EXPECT_TRUE(fixtures::WriteDocFromDescription(kDoc + extra, Path(name), &err)) << err;
        return Path(name);
    }
    // `cmp -l` of two files: one line per differing byte, "offset old new" (offsets from 1).
    std::string Cmp(const std::string& a, const std::string& b) {
        return ktest::RunCommand("cmp -l " + a + " " + b);
    }
    KDocHeader Header(const std::string& path) {
        KDocHeader h;
        EXPECT_EQ(ReadDocHeaderFile(path.c_str(), &h), 1) << path;
        return h;
    }
};

TEST_F(efile_DocStatus, RewriteChangesOnlyTheStatusByte) {
    const std::string tail = "tail 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e\n";
    struct Case {
        uint16_t type;
        int offset;  // of cmp -l, counted from 1
    } types[] = {{FILE_FEDERAL_X12, 368}, {FILE_FEDERAL_FIXED, 368}, {FILE_QUEBEC_X12, 369},
                 {FILE_SEND_X12, 370},    {FILE_SEND_FIXED, 370},    {FILE_SEND_STATUS, 370}};
    for (const char* version : {"103", "104", "105"}) {
        for (const std::string& header :
             {std::string(), tail, tail + "length 390\n", std::string("length 371\n")}) {
            const std::string extra = std::string("version ") + version + "\n" + header;
            for (const Case& c : types) {
                const std::string path = Doc("doc.95", extra);
                const std::string before = Path("before.95");
                ASSERT_TRUE(testsupport::WriteFile(before, testsupport::ReadFile(path)));
                ASSERT_EQ(SetDocumentStatus(path.c_str(), c.type, 4), 1);
                EXPECT_EQ(Cmp(before, path), std::to_string(c.offset) + "   1   4\n")
                    << extra << "type " << c.type;
            }
        }
    }
    // Another type changes nothing.
    const std::string path = Doc("other.95");
    const std::string before = testsupport::ReadFile(path);
    EXPECT_EQ(SetDocumentStatus(path.c_str(), FILE_ACKNOWLEDGMENT, 4), 1);
    EXPECT_EQ(testsupport::ReadFile(path), before);
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(efile_DocStatus, StoredPasswordSurvivesRewrites) {
    const std::string path = Doc("pw.95");
    const std::string before = testsupport::ReadFile(path);
    for (uint8_t s : {2, 3, 1})
        ASSERT_EQ(SetDocumentStatus(path.c_str(), FILE_FEDERAL_FIXED, s), 1);
    EXPECT_EQ(testsupport::ReadFile(path), before);  // back to 1: the same bytes, password included
    char plain[9];
    GetPlainPassword(Header(path), plain);
    EXPECT_STREQ(plain, "ABC");
}

TEST_F(efile_DocStatus, UnreadableHeadersAreReportedAndLeftAlone) {
    struct Case {
        const char* what;
        std::string extra;
    } cases[] = {{"another year", "year 1996\n"},
                 {"another version", "version 102\n"},
                 {"header shorter than its fields", "length 200\n"}};
    for (const Case& c : cases) {
        reporter_.Clear();
        const std::string path = Doc("bad.95", c.extra);
        const std::string before = testsupport::ReadFile(path);
        EXPECT_EQ(SetDocumentStatus(path.c_str(), FILE_FEDERAL_FIXED, 2), 0) << c.what;
        EXPECT_EQ(testsupport::ReadFile(path), before) << c.what;
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_DOC_HEADER})) << c.what;
        EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{path}));
    }
    // Cut inside the header, or not a document at all.
    const std::string whole = testsupport::ReadFile(Doc("cut.95"));
    for (size_t n : {size_t{0}, size_t{5}, size_t{100}, size_t{369}}) {
        reporter_.Clear();
        Write("cut.95", whole.substr(0, n));
        EXPECT_EQ(SetDocumentStatus(Path("cut.95").c_str(), FILE_SEND_X12, 0), 0) << n;
        EXPECT_EQ(Read("cut.95"), whole.substr(0, n)) << n;
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_DOC_HEADER})) << n;
    }
}

TEST_F(efile_DocStatus, ListTellsHowManyFailed) {
    tk::StringList list;
    list.Add(Doc("a.95"));
    list.Add(Path("missing.95"));
    list.Add(Doc("b.95"));
    int failed = -1;
    EXPECT_EQ(SetDocumentsStatus(list, FILE_FEDERAL_FIXED, DOC_STATUS_IN_BATCH, &failed), 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_DOC_HEADER}));
    EXPECT_EQ(Header(Path("a.95")).bFederalStatus, DOC_STATUS_IN_BATCH);
    EXPECT_EQ(Header(Path("b.95")).bFederalStatus, DOC_STATUS_IN_BATCH);
    EXPECT_EQ(Header(Path("b.95")).bSendStatus, 1);
}

class efile_BatchDocStatus : public efile_DocStatus {
protected:
    void AddRow(DbfTable& t, const std::string& batch, const std::string& name,
                bool deleted = false) {
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, batch), 1);
        ASSERT_EQ(t.PutString(FIELD_PATH, dir_.path() + "/"), 1);
        ASSERT_EQ(t.PutString(FIELD_NAME, name), 1);
        if (deleted) {
            ASSERT_EQ(t.Delete(), 1);
        }
    }
};

TEST_F(efile_BatchDocStatus, EveryReturnOfTheBatch) {
    for (const char* n : {"a.95", "b.95", "c.95", "d.95", "e.95"})
        Doc(n);
    ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_BATCH), Path("batch.dbf")), 1);
    {
        DbfTable t;
        ASSERT_EQ(t.Open(Path("batch.dbf").c_str()), 1);
        AddRow(t, "F0000007.PRO", "a.95");
        AddRow(t, "F0000008.PRO", "b.95");  // another batch
        AddRow(t, "f0000007.pro", "c.95");  // the same in another case
        AddRow(t, "F0000007.PRO", "d.95", true);
        AddRow(t, "F0000007.PRO", "missing.95");
        // A row as another program writes it: the name padded with blanks.
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.PutFieldRaw(FIELD_BATCH_NAME, "F0000007.PRO "), 1);
        ASSERT_EQ(t.PutString(FIELD_PATH, dir_.path() + "/"), 1);
        ASSERT_EQ(t.PutString(FIELD_NAME, "e.95"), 1);
        ASSERT_EQ(t.Close(), 1);
    }
    int failed = -1;
    EXPECT_EQ(SetBatchDocumentsStatus("C:\\TAX\\BATCH\\F0000007.PRO", DOC_STATUS_SENT, &failed), 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_DOC_HEADER}));
    EXPECT_EQ(Header(Path("a.95")).bFederalStatus, DOC_STATUS_SENT);
    EXPECT_EQ(Header(Path("b.95")).bFederalStatus, 1);
    EXPECT_EQ(Header(Path("c.95")).bFederalStatus, DOC_STATUS_SENT);
    EXPECT_EQ(Header(Path("d.95")).bFederalStatus, 1);
    EXPECT_EQ(Header(Path("e.95")).bFederalStatus, DOC_STATUS_SENT);

    // A Send batch sets the Send byte; kinds that are not batches of returns do nothing.
    reporter_.Clear();
    EXPECT_EQ(SetBatchDocumentsStatus("S0000008.PRO", DOC_STATUS_SEND_BATCH), 1);
    EXPECT_EQ(Header(Path("b.95")).bSendStatus, 1);  // b is in F0000008, not S0000008
    for (const char* other : {"Q0000007.EDI", "O0000007.ESP", "R0000007.ACK", "F0000007.997"})
        EXPECT_EQ(SetBatchDocumentsStatus(other, DOC_STATUS_SENT), 0) << other;
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(efile_BatchDocStatus, MissingTable) {
    EXPECT_EQ(SetBatchDocumentsStatus("F0000001.EDI", DOC_STATUS_SENT), 0);
    ASSERT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{"batch.dbf"}));
}

}  // namespace
