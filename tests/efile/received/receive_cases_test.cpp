// The processing of received files as one table of cases: the tables before, a received file
// -> the tables after, the name it is stored under, the documents' status bytes and the
// messages shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/tables.h"
#include "tests/efile/receive_test_util.h"

namespace {

using receivetest::Header;
using receivetest::Make151;
using receivetest::Record;

using receivetest::kBefore;
using receivetest::kDocuments;

// An acknowledgment of group `group`: the header with the rejected count, then the returns
// ("05" accepted, "06" rejected, each with its NOST at 11-18) and the end record.
std::string Ack(const std::string& group, const std::string& rejected,
                const std::vector<std::pair<std::string, int>>& returns) {
    // Offsets count from the start of the record, so the fields begin at 4, behind the length
    // digits. The rejected count is passed apart from the returns and may disagree with them,
    // which lets a case show which of the two decides.
    std::string out = Record(137, {{4, "01"}, {28, group}, {71, rejected}});
    for (const auto& [type, nost] : returns) {
        std::string n = std::to_string(nost);
        // Pads to eight digits, so 2 becomes "00000002" in columns 11 to 18, right behind the five
        // characters at 6. A number of more than eight digits would wrap the unsigned subtraction,
        // so nost must stay below 100000000.
        n = std::string(8 - n.size(), '0') + n;
        // Any type other than "05" gets the longer record of 136, which includes the "07" that one
        // case adds.
        out += Record(type == "05" ? 88 : 136, {{4, type}, {6, "12345"}, {11, n}});
    }
    // The end record has room for its length and "99" only. A file without it counts as damaged.
    return out + Record(6, {{4, "99"}});
}

// A 997 acknowledging group 10: one AK2/AK5 per set, then AK9 with the group's result.
std::string Make997(const std::string& set2, const std::string& group) {
    // The first set is accepted whatever the arguments say, so a rejecting 997 yields one accepted
    // and one rejected set. Its own numbers, interchange 51 and group 61, differ from the
    // acknowledged group 10 so that a mix-up shows in the tables. SE is 8: ST, AK1, two pairs of
    // AK2 and AK5, AK9 and SE.
    return "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMITTER    *030305*1407*U*"
           "00300*000000051*0*T*:\r"
           "GS*FA*REVCAN*TRANSMITTER*030305*1407*61*X*003041\r"
           "ST*997*0001\rAK1*TF*10\rAK2*813*0001\rAK5*A\rAK2*813*0002\rAK5*" +
           set2 + "\rAK9*" + group + "*2*2*2\rSE*8*0001\rGE*1*61\rIEA*1*000000051\r";
}

// A whole file with one piece replaced.
std::string Edited(std::string bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without a match the bytes come back unchanged, because replace at npos would throw. Only the
    // first match is replaced, so a text that occurs in both sets needs two nested calls, as the
    // 151 that acknowledges no group shows.
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

// The good 151 of the damaged cases below: two accepted returns of the Federal X12 batch.
std::string Good151() {
    // Interchange 31 and group 41 of the tax authority, acknowledging group 10 of interchange 6.
    // Since this file is accepted as it stands, a refusal of an edited copy comes from the edit.
    return receivetest::Make151("REVCAN", 31, 41, 10, 6, {{1, true}, {2, true}});
}

std::string News(const std::string& text) {
    // The "01" at 6 leaves the decision to the text at 52; "00" there would make the file Revenue
    // Canada news whatever the text says.
    return Header(120, {{0, "0104"}, {6, "01"}, {52, text}}) + "News text\r\n";
}

struct Case {
    const char* what;
    // A stored file does not keep this name. It gets a new one built from R, seven digits and an
    // extension for its kind.
    std::string name;      // in the download folder
    std::string bytes;     // the received file
    // Needed where the outcome depends on earlier events, as for the status report that arrives
    // when the transmission already stands at 99.
    std::string before;    // edits of kBefore
    // "transmit#2 STATUS=2" changes a column of the second row of that table, and a leading + adds
    // a row. An empty string demands that no table changes.
    std::string after;     // edits of the tables before -> after
    // Names are joined by blanks and include what blocked or taken put there beforehand.
    std::string received;  // the Received folder after
    // Only documents that no longer read "3 3 3" are listed. Rejecting the second return of the
    // Federal X12 batch gives "c.95 4 4 3; d.95 5 5 3", while a transmission error changes just
    // the first byte, as in "a.95 5 3 3".
    std::string docs;      // "name F Q S; ..." for documents that change
    std::vector<uint16_t> messages;
    // The fields from here on have defaults, so a row may stop after its messages. Empty means
    // that no answer is expected, which holds for a Quebec batch and for a group that was never
    // sent.
    std::string batchFolder = {};  // the Batch folder after (the 997 answers)
    // A directory and not a file takes the name, so the received file cannot be stored over it.
    // With R0000007.ACK blocked, the acknowledgment falls back to its received number and becomes
    // R0000005.ACK, while its row still names transmission 7.
    std::string blocked = {};      // a folder in the way of this name in the Received folder
    // Such a file must be reported and left alone: it is neither moved nor booked, and the
    // transmission it acknowledges keeps its status.
    bool outside = false;          // the file lies beside the download folder
    // These stand for files that an earlier run stored without booking them. With R0000005.NEW and
    // R0000006.NEW present, the next message becomes number 7 in both its name and its row. The
    // comparison ignores case, so r0000005.unk also holds number 5.
    std::string taken = {};        // files of the Received folder before ("earlier" each)
};

class efile_ReceiveCases : public receivetest::ReceiveTest {
protected:
    void Run(const Case& c) {
        SCOPED_TRACE(c.what);
        // The expected result is built on these same rows further down, so an edit in before is
        // not mistaken for a change made by the processing.
        const receivetest::Rows before =
            receivetest::EditRows(receivetest::ParseRows(kBefore), c.before);
        AddRows(before);
        // All documents start alike, which lets the check below pick out the changed ones by
        // comparing with "3 3 3".
        for (const char* d : kDocuments)
            Document(d, 3, 3, 3);
        // Obstacles are put in place before Receive, since the stored name is chosen while it
        // runs.
        if (!c.blocked.empty())
            std::filesystem::create_directory(Path("received/" + c.blocked));
        for (const std::string& name : receivetest::Words(c.taken))
            Write("received/" + name, "earlier");
        if (c.outside) {
            Write(c.name, c.bytes);
            // The path is handed over as a listed file with nothing placed in the download folder,
            // so the processing itself has to notice where it lies.
            Receive({}, {Path(c.name)});
            // The content must also be intact; a copy stored elsewhere would show up in the
            // Received folder check.
            EXPECT_EQ(Read(c.name), c.bytes);
        } else {
            Receive({{c.name, c.bytes}});
        }
        EXPECT_EQ(Folder("batch"), c.batchFolder);
        // All tables are compared as a whole, so a row changed or added beyond the expected edits
        // fails the case too.
        EXPECT_EQ(Dump(), receivetest::RenderRows(receivetest::EditRows(before, c.after)));
        EXPECT_EQ(Folder("received"), c.received);
        std::string docs;
        for (const char* d : kDocuments) {
            const std::string s = DocStatus(d);
            // Follows the order of kDocuments, so a row's docs text must list its documents in
            // that order, separated by "; ".
            if (s != "3 3 3")
                docs += std::string(docs.empty() ? "" : "; ") + d + " " + s;
        }
        EXPECT_EQ(docs, c.docs);
        EXPECT_EQ(reporter_.MessageIds(), c.messages);
        // Nothing stored before is replaced.
        for (const std::string& name : receivetest::Words(c.taken))
            EXPECT_EQ(Read("received/" + name), "earlier") << name;
    }
};

// Files that settle a transmission are named after its number, so NOTRANSMIT=7 gives R0000007.ACK.
// Unknown files and news use the received number, 5. HR8 statistics become R0000001.STA and HR9
// R0000000.STA. The network's sample leaves no trace at all. In the Send batch a rejected return
// marks its own set with ACKANSWER=0, yet the group and transmission count as accepted. A return
// status report finds "A.95" although the document is a.95, and it changes the transmission but
// not the document.
const Case kCases[] = {
    {"acknowledgment accepting every return of a Federal fixed batch",
     "a1.ack",
     Ack("0000000009", "0000", {{"05", 1}, {"05", 2}}),
     "",
     R"(transmit#1 STATUS=2
        tgs#1 ACKREC=1 ACKANSWER=1
        tst#1 ACK=1 ACKANSWER=1
        tst#2 ACK=1 ACKANSWER=1
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.ACK)",
     "R0000007.ACK",
     "",
     {}},
    {"acknowledgment rejecting a return of a Federal fixed batch",
     "a2.ack",
     Ack("0000000009", "0001", {{"05", 1}, {"06", 2}, {"07", 1}}),
     "",
     R"(transmit#1 STATUS=3
        tgs#1 ACKREC=1 ACKANSWER=0
        tst#1 ACK=1 ACKANSWER=1
        tst#2 ACK=1 ACKANSWER=0
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.ACK)",
     "R0000007.ACK",
     "",
     {}},
    {"acknowledgment counting a rejection of a Send batch: accepted",
     "a3.ack",
     Ack("0000000012", "0001", {{"06", 1}}),
     "",
     R"(transmit#4 STATUS=2
        tgs#4 ACKREC=1 ACKANSWER=1
        tst#6 ACK=1 ACKANSWER=0
        +received NOTRANSMIT=10 NORECEIVED=5 BATCH_NAME=R0000010.ACK)",
     "R0000010.ACK",
     "",
     {}},
    {"acknowledgment of a group never sent",
     "a4.ack",
     Ack("0000000077", "0000", {{"05", 1}}),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {MSG_TABLE_READ}},
    {"acknowledgment cut inside its header",
     "a5.ack",
     Record(137, {{4, "01"}, {28, "0000000009"}}).substr(0, 50),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {MSG_READ_ERROR}},
    {"encryption error report",
     "e.eer",
     Header(56, {{0, "A1"}, {22, "0000000009"}}),
     "",
     R"(transmit#1 STATUS=99
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.EER)",
     "R0000007.EER",
     "a.95 5 3 3; b.95 5 3 3",
     {}},
    {"encryption error report cut short",
     "e2.eer",
     Header(30, {{0, "A1"}, {22, "00000000"}}),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {MSG_READ_ERROR}},
    {"transmission status report, success",
     "t1.tsr",
     Header(68, {{0, "01"}, {22, "0000000009"}, {62, "00"}}),
     "",
     R"(transmit#1 STATUS=1
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.TSR)",
     "R0000007.TSR",
     "",
     {}},
    {"transmission status report with an error",
     "t2.tsr",
     Header(68, {{0, "11"}, {22, "0000000009"}, {62, "13"}}),
     "",
     R"(transmit#1 STATUS=99
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.TSR)",
     "R0000007.TSR",
     "a.95 5 3 3; b.95 5 3 3",
     {}},
    {"transmission status report after an encryption error keeps 99",
     "t3.tsr",
     Header(68, {{0, "01"}, {22, "0000000009"}, {62, "00"}}),
     "transmit#1 STATUS=99",
     "+received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.TSR",
     "R0000007.TSR",
     "",
     {}},
    {"network status report, success",
     "n1.em",
     Header(96, {{0, "000000006"}, {56, "*ED"}, {93, "000"}}),
     "",
     R"(transmit#2 STATUS=1
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.E_M)",
     "R0000008.E_M",
     "",
     {}},
    {"network status report with an error",
     "n2.em",
     Header(96, {{0, "000000006"}, {56, "*ED"}, {93, "123"}}),
     "",
     R"(transmit#2 STATUS=99
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.E_M)",
     "R0000008.E_M",
     "c.95 5 3 3; d.95 5 3 3",
     {}},
    {"return status report, error",
     "r1.ti",
     Header(16, {{0, "EX"}, {4, "A.95"}}),
     "",
     R"(transmit#1 STATUS=99
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000007.T_I)",
     "R0000007.T_I",
     "",
     {}},
    {"return status report, in order",
     "r2.ti",
     Header(16, {{0, "IX"}, {4, "c.95"}}),
     "",
     R"(transmit#2 STATUS=2
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.T_I)",
     "R0000008.T_I",
     "",
     {}},
    {"return status report of a return no batch holds",
     "r3.ti",
     Header(16, {{0, "EX"}, {4, "zz.95"}}),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {MSG_TABLE_READ}},
    {"statistics HR8",
     "s8.sta",
     Header(33, {{0, "HR8"}}),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000001.STA",
     "R0000001.STA",
     "",
     {}},
    {"statistics HR9",
     "s9.sta",
     Header(33, {{0, "HR9"}}),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000000.STA",
     "R0000000.STA",
     "",
     {}},
    {"statistics cut short",
     "s0.sta",
     "HR9 12\r\n",
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {MSG_READ_ERROR}},
    {"the network's sample file",
     "sample.txt",
     Header(60, {{0, "00"}, {47, "SAMPLE"}}),
     "",
     "",
     "",
     "",
     {}},
    {"news of kind 17 by its zeros",
     "k17.new",
     Header(60, {{0, "0104"}, {6, "00"}}),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"tax letter",
     "k13.new",
     News("TXLETTER"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"tax tips",
     "k14.new",
     News("TAXTIPS"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"trouble-shooting memo",
     "k15.new",
     News("TROUBLE"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"budget information",
     "k16.new",
     News("BUDGET"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"Revenue Canada news",
     "k17b.new",
     News("NEWSNEWS"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"news information",
     "k18.new",
     News("OURNEWS"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"schedule",
     "k19.new",
     News("SCHEDULE"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.NEW",
     "R0000005.NEW",
     "",
     {}},
    {"news of an unknown kind is kept as unknown",
     "k24.new",
     News("GOSSIP"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {}},
    {"a file of no known kind",
     "what.txt",
     "Hello\r\n",
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {}},
    {"an empty file",
     "empty.txt",
     "",
     "",
     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
     "R0000005.UNK",
     "",
     {}},
};

// A 151 carries the verdict on the returns and sets status 2 or 3; a 997 only confirms the
// exchange and sets 1, or 99 on rejection. Numbers from a sender other than REVCAN are raised by
// 100000000, so interchange 31 is booked as 100000031, but set numbers stay as they are.
// ACKANSWER=1 in the rgs and rst rows means the 151 itself was accepted, even if it rejects a
// return. A 151 for a group never sent is stored as unknown, yet its interchange, group and sets
// are booked.
const Case kX12Cases[] = {
    {"151 of the tax authority accepting a Federal X12 batch",
     "x1.151",
     Make151("REVCAN", 31, 41, 10, 6, {{1, true}, {2, true}}),
     "",
     R"(+batch BATCH_NAME=F0000032.997 NOGS=0 NOGSL=0 NOST=0 CRYPTED=0
        transmit#2 STATUS=2
        tgs#2 ACKREC=1 ACKANSWER=1
        tst#3 ACK=1 ACKANSWER=1
        tst#4 ACK=1 ACKANSWER=1
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.151
        +risa NORECEIVED=5 NOISA=31
        +rgs NOISA=31 NOGS=41 ACKGEN=1 ACKSENT=0 ACKANSWER=1
        +rst NOGS=41 NOST=1 ACK=1 ACKANSWER=1
        +rst NOGS=41 NOST=2 ACK=1 ACKANSWER=1)",
     "R0000008.151",
     "c.95 4 4 3; d.95 4 4 3",
     {},
     "F0000032.997"},
    {"151 of another sender rejecting a return",
     "x2.151",
     Make151("OTHERNET", 31, 41, 10, 6, {{1, true}, {2, false}}),
     "",
     R"(+batch BATCH_NAME=F0000032.997 NOGS=0 NOGSL=0 NOST=0 CRYPTED=0
        transmit#2 STATUS=3
        tgs#2 ACKREC=1 ACKANSWER=0
        tst#3 ACK=1 ACKANSWER=1
        tst#4 ACK=1 ACKANSWER=0
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.151
        +risa NORECEIVED=5 NOISA=100000031
        +rgs NOISA=100000031 NOGS=100000041 ACKGEN=1 ACKSENT=0 ACKANSWER=1
        +rst NOGS=100000041 NOST=1 ACK=1 ACKANSWER=1
        +rst NOGS=100000041 NOST=2 ACK=1 ACKANSWER=1)",
     "R0000008.151",
     "c.95 4 4 3; d.95 5 5 3",
     {},
     "F0000032.997"},
    {"151 accepting a Quebec batch: no answer",
     "x3.151",
     Make151("REVCAN", 32, 42, 11, 7, {{1, true}}),
     "",
     R"(transmit#3 STATUS=2
        tgs#3 ACKREC=1 ACKANSWER=1
        tst#5 ACK=1 ACKANSWER=1
        +received NOTRANSMIT=9 NORECEIVED=5 BATCH_NAME=R0000009.151
        +risa NORECEIVED=5 NOISA=32
        +rgs NOISA=32 NOGS=42 ACKGEN=1 ACKSENT=0 ACKANSWER=1
        +rst NOGS=42 NOST=1 ACK=1 ACKANSWER=1)",
     "R0000009.151",
     "e.95 3 4 3",
     {},
     ""},
    {"151 acknowledging a group never sent: unknown, no answer",
     "x4.151",
     Make151("REVCAN", 33, 43, 77, 6, {{1, true}}),
     "",
     R"(+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK
        +risa NORECEIVED=5 NOISA=33
        +rgs NOISA=33 NOGS=43 ACKGEN=1 ACKSENT=0 ACKANSWER=1
        +rst NOGS=43 NOST=1 ACK=1 ACKANSWER=1)",
     "R0000005.UNK",
     "",
     {MSG_TABLE_READ},
     ""},
    {"997 accepting a Federal X12 batch",
     "y1.997",
     Make997("A", "A"),
     "",
     R"(transmit#2 STATUS=1
        tgs#2 ACKREC=1 ACKANSWER=1
        tst#3 ACK=1 ACKANSWER=1
        tst#4 ACK=1 ACKANSWER=1
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.997
        +risa NORECEIVED=5 NOISA=51
        +rgs NOISA=51 NOGS=61 ACKGEN=0 ACKSENT=0 ACKANSWER=0
        +rst NOGS=61 NOST=1 ACK=0 ACKANSWER=0)",
     "R0000008.997",
     "",
     {}},
    {"997 rejecting a Federal X12 batch",
     "y2.997",
     Make997("R", "R"),
     "",
     R"(transmit#2 STATUS=99
        tgs#2 ACKREC=1 ACKANSWER=0
        tst#3 ACK=1 ACKANSWER=1
        tst#4 ACK=1 ACKANSWER=0
        +received NOTRANSMIT=8 NORECEIVED=5 BATCH_NAME=R0000008.997
        +risa NORECEIVED=5 NOISA=51
        +rgs NOISA=51 NOGS=61 ACKGEN=0 ACKSENT=0 ACKANSWER=0
        +rst NOGS=61 NOST=1 ACK=0 ACKANSWER=0)",
     "R0000008.997",
     "c.95 5 3 3; d.95 5 3 3",
     {}},
    {"acknowledgment whose name something else holds: stored under the next free number",
     "a6.ack",
     Ack("0000000009", "0000", {{"05", 1}, {"05", 2}}),
     "",
     R"(transmit#1 STATUS=2
        tgs#1 ACKREC=1 ACKANSWER=1
        tst#1 ACK=1 ACKANSWER=1
        tst#2 ACK=1 ACKANSWER=1
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000005.ACK)",
     "R0000005.ACK R0000007.ACK",
     "",
     {},
     "",
     "R0000007.ACK"},
    {"a second acknowledgment of one transmission is kept beside the first",
     "a7.ack",
     Ack("0000000009", "0000", {{"05", 1}, {"05", 2}}),
     "",
     R"(transmit#1 STATUS=2
        tgs#1 ACKREC=1 ACKANSWER=1
        tst#1 ACK=1 ACKANSWER=1
        tst#2 ACK=1 ACKANSWER=1
        +received NOTRANSMIT=7 NORECEIVED=5 BATCH_NAME=R0000005.ACK)",
     "R0000005.ACK R0000007.ACK",
     "",
     {},
     "",
     "",
     false,
     "R0000007.ACK"},
    {"an unknown file whose number a file stored before a crash holds",
     "u9.txt",
     "what\r\n",
     "",
     "+received NOTRANSMIT=0 NORECEIVED=6 BATCH_NAME=R0000006.UNK",
     "R0000006.UNK r0000005.unk",
     "",
     {},
     "",
     "",
     false,
     "r0000005.unk"},
    {"a message whose number and the next are taken",
     "n9.new",
     News("NEWSNEWS"),
     "",
     "+received NOTRANSMIT=0 NORECEIVED=7 BATCH_NAME=R0000007.NEW",
     "R0000005.NEW R0000006.NEW R0000007.NEW",
     "",
     {},
     "",
     "",
     false,
     "R0000005.NEW R0000006.NEW"},
    {"a listed file outside the download folder is left where it is",
     "away.ack",
     Ack("0000000009", "0000", {{"05", 1}}),
     "",
     "",
     "",
     "",
     {MSG_RECEIVED_OUTSIDE},
     "",
     "",
     true},
};

// Damaged answers: each is refused before any table changes, stored as unknown and reported
// once, by the name it was stored under.
const struct {
    const char* what;
    // The extension matches what the content pretends to be, but the stored name is R0000005.UNK
    // for all of them.
    std::string name;
    // The damage comes late where possible, after parts that are valid and could already have been
    // applied. The acknowledgment without its record 99 holds complete returns, and the 151
    // without its IEA holds a complete group. The cut at 180 falls inside the first return, which
    // follows a header of 137. The short network report ends at 60, before the result at 93.
    std::string bytes;
} kDamagedCases[] = {
    {"151 cut inside a group", "d1.151", Good151().substr(0, Good151().find("GE*"))},
    {"151 without its IEA", "d2.151", Edited(Good151(), "IEA*1*000000031\r", "")},
    {"151 with a REF outside a set", "d3.151",
     Edited(Good151(), "ST*151*0001\r", "REF*43*1\rST*151*0001\r")},
    {"151 with a BTA outside a set", "d4.151", Edited(Good151(), "GE*2*41\r", "BTA*RD\rGE*2*41\r")},
    {"151 with an empty number", "d5.151", Edited(Good151(), "ST*151*0002", "ST*151*")},
    {"151 with a negative number", "d6.151", Edited(Good151(), "REF*43*2", "REF*43*-2")},
    {"151 that acknowledges no group", "d7.151",
     Edited(Edited(Good151(), "REF*X7*10\r", ""), "REF*X7*10\r", "")},
    {"997 cut before its AK9", "d8.997",
     Make997("A", "A").substr(0, Make997("A", "A").find("AK9"))},
    {"997 without its IEA", "d9.997", Edited(Make997("A", "A"), "IEA*1*000000051\r", "")},
    {"997 with its AK9 before AK1", "da.997",
     Edited(Make997("A", "A"), "AK1*TF*10\r", "AK9*A*0*0*0\rAK1*TF*10\r")},
    {"acknowledgment cut before its record 99", "db.ack",
     Edited(Ack("0000000009", "0000", {{"05", 1}, {"06", 2}}), Record(6, {{4, "99"}}), "")},
    {"acknowledgment cut inside a return", "dc.ack",
     Ack("0000000009", "0000", {{"05", 1}}).substr(0, 180)},
    {"transmission status report with letters for its group", "dd.tsr",
     Header(68, {{0, "01"}, {22, "00000000x9"}, {62, "00"}})},
    {"network status report cut short", "de.e_m", Header(60, {{0, "000000006"}, {56, "*ED"}})},
    {"encryption error report with letters for its group", "df.eer",
     Header(56, {{0, "A1"}, {22, "000000000Z"}})},
};

TEST_F(efile_ReceiveCases, DamagedAnswersChangeNothing) {
    for (const auto& damaged : kDamagedCases) {
        // SetUp ran before this body, so the old workspace is closed first. A received row left by
        // the previous case would shift the number 5 that every case expects.
        TearDown();
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        SetUp();
        reporter_.Clear();
        // The fields after the messages keep their defaults, so Run also demands an empty Batch
        // folder: a damaged 151 must not be answered. The empty docs text demands that no document
        // changed.
        const Case c{damaged.what,
                     damaged.name,
                     damaged.bytes,
                     "",
                     "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK",
                     "R0000005.UNK",
                     "",
                     {MSG_READ_ERROR}};
        Run(c);
        // Run compares the messages with EXPECT and carries on after a difference, so the count is
        // asserted here before the first entry is read.
        ASSERT_EQ(reporter_.entries().size(), 1u) << c.what;
        // The user is told the stored name, under which the file can still be found, and not the
        // name it had in the download folder.
        EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{"received\\R0000005.UNK"}) << c.what;
    }
}

TEST_F(efile_ReceiveCases, OneReceivedFile) {
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    // Both tables run through the same loop; their cases do not depend on each other or on their
    // order.
    cases.insert(cases.end(), std::begin(kX12Cases), std::end(kX12Cases));
    for (const Case& c : cases) {
        // Each case in a workspace of its own.
        TearDown();
        // Only the contents are removed. The directory itself stays, as SetUp builds the next
        // workspace in it.
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        SetUp();
        // Cleared after SetUp, so the messages compared in Run are those of this case alone.
        reporter_.Clear();
        Run(c);
    }
}

}  // namespace
