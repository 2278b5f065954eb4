// Destinations and modem records: the shipped records, loading, lookups and the rewrite in
// place.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "efile/core/dest.h"
#include "kernel/kresourcedir.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// The data value of a list entry is the record id of the destination or modem, and its text is the
// name shown.
std::vector<uint16_t> Ids(const tk::StringList& list) {
    std::vector<uint16_t> out;
    for (const auto& e : list.Entries())
        out.push_back(static_cast<uint16_t>(e.data));
    return out;
}

// Small records of our own: destination 40 (X12) with fields of kinds 2 and 12, destination 41
// (fixed records) with a phone number, and damaged records.
const char kSource[] = R"(
record 30010 40 { u16 1 2 401 402 }
record 30010 401 { u16 2 2 6 text "SENDER" }
record 30010 402 { u16 12 12 5 text "AB" zeros 3 }
record 30010 41 { u16 3 1 411 }
record 30010 411 { u16 1 1 10 text "5550000" zeros 3 }
record 30010 42 { u16 1 1 499 }
record 30010 43 { u16 1 1 431 }
record 30010 431 { u16 2 2 9 text "SHORT" }
record 30010 44 { u16 1 3 401 402 }
record 30010 45 { u16 1 }
record 30010 201 { text "ATZ" zeros 439 }
record 30010 202 { zeros 439 }
record 30010 300 { u16 2 }
record 30010 1 { u16 40 text "Forty" u8 0 u16 41 text "Québec" u8 0 u16 0 }
record 30010 3 { u16 40 text "no end" }
)";

// There is no common SetUp: each test chooses the shipped resources or the small kSource records
// before it loads anything.
class efile_Destination : public efiletest::WorkDirTest {};

TEST_F(efile_Destination, ShippedRecordsAreWhole) {
    UseProductResources();
    tk::StringList federal, esp, modems;
    ASSERT_EQ(ReadDestinationList(DEST_LIST_FEDERAL, federal), 1);
    ASSERT_EQ(ReadDestinationList(DEST_LIST_ESP, esp), 1);
    ASSERT_EQ(ReadDestinationList(DEST_LIST_MODEMS, modems), 1);
    EXPECT_EQ(Ids(federal), (std::vector<uint16_t>{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(Ids(esp), (std::vector<uint16_t>{31}));
    EXPECT_EQ(Ids(modems), (std::vector<uint16_t>{201, 202}));
    EXPECT_EQ(GetTransmissionMode(), 0);

    std::vector<uint16_t> all = Ids(federal);
    all.push_back(31);
    all.push_back(21);  // the Quebec destination, chosen in efile.ini only
    // Each shipped destination is loaded and its fields walked, so a damaged field record or a
    // wrong count in the shipped data shows up here with the id of its destination.
    for (uint16_t id : all) {
        Destination d;
        ASSERT_EQ(d.Load(id), 1) << id;
        EXPECT_TRUE(d.GetType() == DEST_TYPE_X12 || d.GetType() == DEST_TYPE_FIXED) << id;
        // The Default dialog has five rows.
        EXPECT_GE(d.GetFieldCount(), 3) << id;
        EXPECT_LE(d.GetFieldCount(), 5) << id;
        std::set<uint16_t> kinds;
        uint16_t kind = 0, length = 0;
        // Positions count from 1. FirstField and NextField return the position they reached,
        // NextField takes the previous one, and 0 ends the walk.
        for (int i = d.FirstField(&kind, nullptr, &length, nullptr); i != 0;
             i = d.NextField(&kind, nullptr, &length, nullptr, i)) {
            // A kind may occur once per destination, since FindField looks a field up by kind
            // alone and can answer with only one of them.
            EXPECT_TRUE(kinds.insert(kind).second) << id << " has kind " << kind << " twice";
            EXPECT_GT(length, 0) << id;
        }
        EXPECT_TRUE(kinds.count(FIELD_PHONE)) << id;
        // Destination 31, the one in the ESP list, is exempt from the rule that an X12 destination
        // has sender and receiver ids.
        if (d.GetType() == DEST_TYPE_X12 && id != 31) {
            EXPECT_TRUE(kinds.count(FIELD_SENDER_ID) && kinds.count(FIELD_RECEIVER_ID)) << id;
        }
    }
    // Fixed-record destinations 11 to 14 carry the network user fields that XMIT.INI needs;
    // destination 18 the two-character prefix of the return ids.
    for (uint16_t id : {11, 12}) {
        Destination d;
        ASSERT_EQ(d.Load(id), 1);
        for (uint16_t k : {FIELD_NUI, FIELD_NUI_PASSWORD, FIELD_BOX_ID, FIELD_BOX_PASSWORD_2})
            EXPECT_EQ(d.FindField(k, nullptr, nullptr, nullptr), 1) << id << " kind " << k;
    }
    Destination pellor;
    ASSERT_EQ(pellor.Load(18), 1);
    uint16_t length = 0;
    ASSERT_EQ(pellor.FindField(FIELD_PREFIX, nullptr, &length, nullptr), 1);
    // The prefix must be stored with exactly two characters, because the stored length also limits
    // what an edit can save.
    EXPECT_EQ(length, 2);
    EXPECT_EQ(pellor.GetType(), DEST_TYPE_FIXED);
    for (uint16_t id : Ids(modems)) {
        ModemStrings m;
        ASSERT_EQ(m.Load(id), 1) << id;
        EXPECT_FALSE(m.GetString(ModemStrings::Init).empty());
        EXPECT_EQ(m.GetString(ModemStrings::Signal), "ATDT");
    }
}

TEST_F(efile_Destination, FieldsAreWalkedAndFound) {
    UseResourceSource(kSource);
    Destination d;
    // A new object holds nothing until a Load succeeds, and GetType may not be called before that.
    EXPECT_FALSE(d.IsLoaded());
    ASSERT_EQ(d.Load(40), 1);
    EXPECT_EQ(d.GetId(), 40);
    EXPECT_EQ(d.GetType(), DEST_TYPE_X12);
    uint16_t kind = 0, label = 0, length = 0;
    std::string text;
    ASSERT_EQ(d.FirstField(&kind, &label, &length, &text), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(text, "SENDER");
    // Passing the position of the first field, 1, gives the second, 2.
    ASSERT_EQ(d.NextField(&kind, &label, &length, &text, 1), 2);
    EXPECT_EQ(kind, 12);
    // The length is the room in the record, not the length of the text: "AB" and three zeros make
    // 5.
    EXPECT_EQ(length, 5);
    EXPECT_EQ(text, "AB");  // up to the first NUL
    // Past the last field: 0 and no out value touched.
    kind = label = length = 77;
    text = "same";
    EXPECT_EQ(d.NextField(&kind, &label, &length, &text, 2), 0);
    EXPECT_EQ(kind, 77);
    EXPECT_EQ(text, "same");
    // FindField answers 1 for found, not a position: this field is the second one and the result
    // is still 1.
    EXPECT_EQ(d.FindField(FIELD_TRANSMITTER, nullptr, &length, &text), 1);
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(d.FindField(5, nullptr, nullptr, nullptr), 0);
    // Load(0) leaves the object as it was.
    EXPECT_EQ(d.Load(0), 0);
    EXPECT_EQ(d.GetId(), 40);
    EXPECT_EQ(d.GetFieldCount(), 2);

    tk::StringList list;
    ASSERT_EQ(ReadDestinationList(DEST_LIST_FEDERAL, list), 1);
    // The record is a run of id and NUL-terminated name, closed by id 0, so it gives two entries.
    // The expected name below is split into two literals because b, e and c are hex digits and
    // would be read as part of the \xe9 escape.
    ASSERT_EQ(list.Count(), 2u);
    // Stored in the DOS character set (0x82), shown in the Windows one (0xE9).
    EXPECT_EQ(list.At(1)->text,
              "Qu\xe9"
              "bec");
    EXPECT_EQ(GetTransmissionMode(), MODE_NO_ESP);
}

TEST_F(efile_Destination, MissingOrDamagedRecordsLoadNothing) {
    UseResourceSource(kSource);
    // Each id breaks one rule of the format. Destination 42 names field 499, which does not exist.
    // Field 431 declares 9 bytes and holds the 5 of "SHORT". Destination 44 counts three fields
    // but lists two ids, and 45 ends after its type.
    struct Case {
        uint16_t id;
        const char* what;
    } cases[] = {
        {99, "no destination record"},
        {42, "a field record missing"},
        {43, "a field shorter than its length"},
        {44, "more field ids than the record holds"},
        {45, "no field count"},
    };
    for (const Case& c : cases) {
        Destination d;
        // A good record is loaded first, so the checks below prove that a failed Load also drops
        // what the object held before.
        ASSERT_EQ(d.Load(40), 1);
        EXPECT_EQ(d.Load(c.id), 0) << c.what;
        EXPECT_FALSE(d.IsLoaded()) << c.what;
        // The field count may be asked of an empty object and is then 0.
        EXPECT_EQ(d.GetFieldCount(), 0) << c.what;
    }
    ModemStrings m;
    // A modem record needs 440 bytes: strings of 40 bytes each, the last one starting at offset
    // 400. This one is a single byte short.
    EXPECT_EQ(m.Load(202), 0);  // 439 bytes
    EXPECT_EQ(m.Load(203), 0);
    EXPECT_FALSE(m.IsLoaded());
    tk::StringList list;
    EXPECT_EQ(ReadDestinationList(DEST_LIST_ESP, list), 0);  // an entry without its NUL
    EXPECT_EQ(ReadDestinationList(7, list), 0);
    // Neither failed read leaves entries in the list, so a caller never shows part of a damaged
    // one.
    EXPECT_TRUE(list.Empty());
}

// The offsets where two byte strings differ.
std::vector<size_t> Differences(const std::string& a, const std::string& b) {
    // Only the common length is compared, so a file that grew or shrank looks unchanged here. The
    // field test compares the sizes before it relies on the result.
    std::vector<size_t> out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            out.push_back(i);
    }
    return out;
}

// The directory entry of (30010, id) in a resource file.
KResEntry EntryOf(const std::string& path, uint16_t id) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<KResEntry> entries;
    uint64_t size = 0;
    EXPECT_EQ(ReadResourceEntries(f, entries, size), kResDirOk);
    std::fclose(f);
    for (const KResEntry& e : entries) {
        if (e.type == DEST_RES_TYPE && e.id == id)
            return e;
    }
    // A function that returns a value cannot use the ASSERT macros, which return without one. The
    // failure is recorded and an empty entry goes back to the caller.
    ADD_FAILURE() << "no record " << id;
    return {};
}

TEST_F(efile_Destination, SavedEditChangesOnlyItsFieldRecords) {
    UseProductResources();
    // The bytes are taken before any edit, as Save rewrites this same file in place.
    const std::string before = Read("efile.rse");
    Destination d;
    ASSERT_EQ(d.Load(13), 1);
    ASSERT_EQ(d.SetFieldText(FIELD_SENDER_ID, "MYSENDER"), 1);
    // The stored length of this field is 8, so "SECRET-T" is what remains. An edit can never make
    // a record grow, which would move the records behind it.
    ASSERT_EQ(d.SetFieldText(FIELD_BOX_PASSWORD, "SECRET-TOO-LONG"), 1);  // cut to 8
    ASSERT_EQ(d.Save(), 1);
    const std::string after = Read("efile.rse");
    // Equal sizes are needed first: the byte offsets compared below mean the same records only if
    // nothing has moved.
    ASSERT_EQ(after.size(), before.size());
    const KResEntry sender = EntryOf(Path("efile.rse"), 1132);
    const KResEntry password = EntryOf(Path("efile.rse"), 1133);
    const std::vector<size_t> diff = Differences(before, after);
    ASSERT_FALSE(diff.empty());
    for (size_t at : diff) {
        // The first 6 bytes are the three 16-bit numbers at the head of the field record. An edit
        // may touch only the text behind them.
        const bool inSender = at >= sender.offset + 6 && at < sender.offset + sender.size;
        const bool inPassword = at >= password.offset + 6 && at < password.offset + password.size;
        EXPECT_TRUE(inSender || inPassword) << "byte " << at << " changed";
    }
    // The record holds the text padded with NULs to its stored length.
    EXPECT_EQ(after.substr(sender.offset + 6, 15), std::string("MYSENDER") + std::string(7, '\0'));
    EXPECT_EQ(after.substr(password.offset + 6, 8), "SECRET-T");

    Destination again;
    // A second object reads the records again, so the text found comes from the file and not from
    // the edited copy.
    ASSERT_EQ(again.Load(13), 1);
    std::string text;
    ASSERT_EQ(again.FindField(FIELD_SENDER_ID, nullptr, nullptr, &text), 1);
    EXPECT_EQ(text, "MYSENDER");
    // A shorter text afterwards leaves no trace of the longer one.
    ASSERT_EQ(again.SetFieldText(FIELD_SENDER_ID, "AB"), 1);
    ASSERT_EQ(again.Save(), 1);
    // The stored length is 15, so "AB" is followed by 13 NULs. Without the padding the rest of
    // "MYSENDER" would stay in the file.
    EXPECT_EQ(Read("efile.rse").substr(sender.offset + 6, 15), "AB" + std::string(13, '\0'));
    // The file now holds a password the user typed: readable by the user only.
    struct stat st;
    ASSERT_EQ(stat(Path("efile.rse").c_str(), &st), 0);
    // The mask keeps the set-id and sticky bits as well, so none of those may be set either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(efile_Destination, SavedModemChangesOnlyItsRecord) {
    UseProductResources();
    const std::string before = Read("efile.rse");
    ModemStrings m;
    ASSERT_EQ(m.Load(201), 1);
    EXPECT_EQ(m.GetId(), 201);
    ASSERT_EQ(m.SetString(ModemStrings::Init, "AT&"), 1);
    // Forty characters fill the whole slot and leave no room for a NUL, so reading the string back
    // must stop at the width of the slot.
    const std::string full(40, 'X');
    ASSERT_EQ(m.SetString(ModemStrings::Error, full + "YYY"), 1);  // cut to 40
    EXPECT_EQ(m.GetString(ModemStrings::Error), full);
    ASSERT_EQ(m.Save(), 1);
    const std::string after = Read("efile.rse");
    const KResEntry rec = EntryOf(Path("efile.rse"), 201);
    for (size_t at : Differences(before, after))
        EXPECT_TRUE(at >= rec.offset && at < rec.offset + rec.size) << "byte " << at;
    EXPECT_EQ(after.substr(rec.offset, 40), "AT&" + std::string(37, '\0'));
    // The error string starts at 400 and ends at 440, the end of the record. One character more
    // would be written into whatever follows.
    EXPECT_EQ(after.substr(rec.offset + 400, 40), full);
    ModemStrings again;
    ASSERT_EQ(again.Load(201), 1);
    EXPECT_EQ(again.GetString(ModemStrings::Init), "AT&");
    // A string that was not edited must survive the rewrite of the whole record.
    EXPECT_EQ(again.GetString(ModemStrings::HangUp), "ATH0");
    EXPECT_EQ(again.GetString(ModemStrings::Error), full);
}

TEST_F(efile_Destination, SaveOfARecordNoLongerThereFails) {
    UseResourceSource(kSource);
    Destination d;
    ASSERT_EQ(d.Load(40), 1);
    // Another resource file without the records takes their place.
    FreeResourceFiles();
    // The replacement holds one string and no record of type 30010, so the lookup of destination
    // 40 in it finds nothing.
    Write("other.rcs", "output other.rse\nstring 900 1 \"OK\"\n");
    int status = 0;
    ktest::RunCommand(efiletest::Rescomp() + " -o " + Path("other.rse") + " " + Path("other.rcs"),
                      &status);
    ASSERT_EQ(status, 0);
    SetResourceFiles(dir_.path() + "/", {"other.rse"}, "efile.ini");
    // A loaded object is not enough to save: its records must still be present in the resource
    // file now in use.
    EXPECT_EQ(d.Save(), 0);
}

TEST(efile_DestinationDeathTest, CallerErrorsEndTheProgram) {
    ktest::ProfileGuard sendora(KProgram::Sendora);
    Destination d;
    // The block runs in a child process, so ending the program does not end the test run. Asking
    // an unloaded object for its type is an error of the caller, not a result to handle.
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            d.GetType();
        },
        testing::ExitedWithCode(1), "Assertion Failed : mbLoaded");
}

}  // namespace
