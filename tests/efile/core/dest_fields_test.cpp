// Fields of the configured destinations, and the answers waiting to be sent.

#include <gtest/gtest.h>

#include "efile/core/destfields.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/core/filelists.h"
#include "kernel/kform.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// A destination record holds its type, its field count and that many field record ids. A field
// record starts with three numbers, the first its kind and the third its stored length, and its
// text is padded to that length: "OURBOX" and 9 zeros fill 15 bytes. Destination 40 has a sender,
// a receiver and a transmitter code. Destination 41 has no receiver or transmitter code, and 42
// has only a sender.
const char kSource[] = R"(
record 30010 40 { u16 1 3 401 402 403 }
record 30010 401 { u16 2 2 15 text "OURBOX" zeros 9 }
record 30010 402 { u16 4 4 6 text "REVCAN" }
record 30010 403 { u16 12 12 5 text "T1234" }
record 30010 41 { u16 3 2 411 412 }
record 30010 411 { u16 1 1 10 text "5550000" zeros 3 }
record 30010 412 { u16 2 2 8 text "FIXEDBOX" }
record 30010 42 { u16 1 1 421 }
record 30010 421 { u16 2 2 3 text "QC1" }
)";

class efile_DestFields : public efiletest::WorkDirTest {
protected:
    void SetUp() override { UseResourceSource(kSource); }
};

TEST_F(efile_DestFields, DestinationByBatchType) {
    WriteEfileIni({"[EFile]", "Federal_Dest=40", "Quebec_Dest=42"});
    std::string text;
    // All four types find destination 40 through Federal_Dest. The form may be null here because
    // the destination has a transmitter code field of its own.
    for (uint16_t type : {FILE_FEDERAL_X12, FILE_FEDERAL_FIXED, FILE_SEND_X12, FILE_SEND_FIXED}) {
        ASSERT_EQ(GetDestSenderId(text, type), 1) << type;
        EXPECT_EQ(text, "OURBOX");
        ASSERT_EQ(GetDestReceiverId(text, type), 1);
        EXPECT_EQ(text, "REVCAN");
        ASSERT_EQ(GetTransmitterCode(text, type, nullptr), 1);
        EXPECT_EQ(text, "T1234");
    }
    ASSERT_EQ(GetDestSenderId(text, FILE_QUEBEC_X12), 1);
    EXPECT_EQ(text, "QC1");
    // A status batch still has a transmitter code, although the sender id is refused for the same
    // type further down.
    ASSERT_EQ(GetTransmitterCode(text, FILE_SEND_STATUS, nullptr), 1);  // Federal_Dest
    EXPECT_EQ(text, "T1234");
    // No message so far, so the three expected at the end come from the three refused calls alone.
    EXPECT_TRUE(reporter_.entries().empty());

    // The Quebec destination has no receiver; type 5 names no destination for the ids, nor
    // does any kind that is not a batch.
    text = "old";
    EXPECT_EQ(GetDestReceiverId(text, FILE_QUEBEC_X12), 0);
    // A refused call empties the text, so the caller cannot go on with the value of an earlier
    // call.
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetDestSenderId(text, FILE_SEND_STATUS), 0);
    EXPECT_EQ(GetDestSenderId(text, FILE_ACKNOWLEDGMENT), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>(3, MSG_SETTING_MISSING)));
}

TEST_F(efile_DestFields, MissingKeyZeroOrUnknownDestination) {
    std::string text;
    // The null case must stay first: it needs a directory where no efile.ini has been written yet.
    // "77" is a number without a record in kSource.
    for (const char* value : {static_cast<const char*>(nullptr), "0", "77"}) {
        reporter_.Clear();
        if (value)
            WriteEfileIni({"[EFile]", (std::string("Federal_Dest=") + value).c_str()});
        EXPECT_EQ(GetDestSenderId(text, FILE_FEDERAL_X12), 0);
        // Without a destination the transmitter code fails as well. It is empty with result 1 only
        // when the destination loads but has no such field.
        EXPECT_EQ(GetTransmitterCode(text, FILE_FEDERAL_FIXED, nullptr), 0);
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>(2, MSG_SETTING_MISSING)))
            << (value ? value : "missing");
    }
}

// Destination 41 has no field of kind 12, so the code comes from the form: element 3 for a federal
// batch, element 25 for a send batch.
TEST_F(efile_DestFields, TransmitterCodeFromTheMainFormWithoutAField) {
    WriteEfileIni({"[EFile]", "Federal_Dest=41"});
    uint8_t types[30] = {};
    types[3] = KFlagType::isString;
    types[25] = KFlagType::isString;
    KForm form;
    ASSERT_EQ(form.Init(1, 1, 0, 0, 0, types, 30), 1);
    form.GetString(3)->Assign("FED123456");
    form.GetString(25)->Assign("SND");
    std::string text;
    ASSERT_EQ(GetTransmitterCode(text, FILE_FEDERAL_FIXED, &form), 1);
    // The nine characters of element 3 are cut to five.
    EXPECT_EQ(text, "FED12");
    ASSERT_EQ(GetTransmitterCode(text, FILE_SEND_FIXED, &form), 1);
    EXPECT_EQ(text, "SND");
    ASSERT_EQ(GetTransmitterCode(text, FILE_FEDERAL_X12, nullptr), 1);
    EXPECT_EQ(text, "");
    // An element that is not a text, or a form too small, gives no code rather than a crash.
    KForm small;
    // With three elements the last index is 2, so element 3 lies outside this form.
    ASSERT_EQ(small.Init(1, 1, 0, 0, 0, types, 3), 1);
    ASSERT_EQ(GetTransmitterCode(text, FILE_FEDERAL_FIXED, &small), 1);
    EXPECT_EQ(text, "");
    // The sender of a destination without a receiver field.
    EXPECT_EQ(GetDestReceiverId(text, FILE_FEDERAL_FIXED), 0);
    // The one message belongs to the missing receiver. The empty transmitter codes above reported
    // nothing.
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_SETTING_MISSING}));
}

std::vector<std::string> Texts(const tk::StringList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.Entries())
        out.push_back(e.text);
    return out;
}

TEST_F(efile_DestFields, PendingAnswersGoInFrontForAnX12Destination) {
    std::filesystem::create_directory(Path("batch"));
    // Three of the six names qualify: F, seven digits and .997, in either case. The others fail by
    // extension, by first letter and by an eighth digit.
    for (const char* name : {"F0000002.997", "f0000001.997", "F0000003.997", "F0000004.PRO",
                             "R0000001.997", "F00000055.997"})
        Write(std::string("batch/") + name, "ISA\r\n");
    WriteEfileIni({"[Path]", "Batch=batch", "[EFile]", "Federal_Dest=40"});
    tk::StringList list;
    list.Add("batch\\F0000004.PRO");
    ASSERT_EQ(AddPendingAcknowledgments(list), 1);
    // The highest number comes first, and the batch already in the list moves behind all the
    // answers. Names keep the case they have on disk.
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"batch\\F0000003.997", "batch\\F0000002.997",
                                        "batch\\f0000001.997", "batch\\F0000004.PRO"}));
    // A fixed-record destination sends no answers.
    WriteEfileIni({"[Path]", "Batch=batch", "[EFile]", "Federal_Dest=41"});
    tk::StringList fixed;
    // Having nothing to send is a success with an untouched list, unlike the missing destination
    // below, which gives 0 and a message.
    ASSERT_EQ(AddPendingAcknowledgments(fixed), 1);
    EXPECT_TRUE(fixed.Empty());
    EXPECT_TRUE(reporter_.entries().empty());
    // Without a destination: message 30000.
    WriteEfileIni({"[Path]", "Batch=batch"});
    EXPECT_EQ(AddPendingAcknowledgments(fixed), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_SETTING_MISSING}));
}

// Without a Batch path the working directory is searched, and the entry is the bare name with no
// folder in front.
TEST_F(efile_DestFields, PendingAnswersInTheWorkingDirectory) {
    Write("F0000009.997", "ISA\r\n");
    WriteEfileIni({"[EFile]", "Federal_Dest=40"});
    tk::StringList list;
    ASSERT_EQ(AddPendingAcknowledgments(list), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"F0000009.997"}));
}

}  // namespace
