// X12 151 interchanges as the tax authority's network sends them back: the acknowledgment of
// the returns of an X12 813 batch, one transaction set per return.
//
// Layout (segments end with `segmentEnd`, CR by default; elements are separated by '*'):
//   ISA*00*<10 blanks>*00*<10 blanks>*ZZ*<sender, 15>*ZZ*<receiver, 15>*<date>*<time>*U*00300*
//       <control, 9 digits>*0*<usage>*:
//   GS*<functional id>*<sender app>*<receiver app>*<date>*<time>*<control>*X*003041
//   per set:
//     ST*151*<control, at least 4 digits>
//     BTA*AT  (accepted)  or  BTA*RD  (rejected)
//     REF*43*<the return's sequence number in its batch>
//     REF*X7*<the control number of the acknowledged group>
//     REF*FI*<the control number of the acknowledged interchange>
//     SE*<segments ST to SE>*<the ST control>
//   GE*<sets>*<the GS control>
//   IEA*<groups>*<the ISA control, 9 digits>
// and, when asked, the DOS end-of-file character 26 after the last interchange.
//
// The reader of these files (the processing of received 151s) knows the segments ISA, GS, ST,
// BTA, BTI, REF (qualifiers TN, BT, FN, DD, ZZ, 43, X7, FI), PBI, SE, GE and IEA; nothing else
// is written here. The interchange ids are padded with blanks or cut to 15 characters; a
// sender id that does not begin with "REVCAN" makes the receiving program book the numbers
// of the interchange with 100000000 added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace netpeer {

struct Set151 {
    uint32_t control = 1;       // ST02, SE02
    uint32_t returnNumber = 1;  // REF 43
    bool accepted = true;       // BTA01 "AT", else "RD"
};

struct Group151 {
    std::string functionalId = "TF";          // GS01
    std::string senderApp = "REVCAN";         // GS02
    std::string receiverApp = "TRANSMITTER";  // GS03
    uint32_t control = 1;                     // GS06, GE02
    uint32_t ackGroup = 1;                    // REF X7 of every set
    uint32_t ackInterchange = 1;              // REF FI of every set
    std::vector<Set151> sets;
};

struct Interchange151 {
    std::string senderId = "REVCAN";         // ISA06
    std::string receiverId = "TRANSMITTER";  // ISA08
    uint32_t control = 1;                    // ISA13, IEA02
    char usage = 'T';                        // ISA15: 'P' production, 'T' test
    std::string date = "030305";             // ISA09, GS04 (YYMMDD)
    std::string time = "1407";               // ISA10, GS05 (HHMM)
    std::vector<Group151> groups;
};

struct File151 {
    std::vector<Interchange151> interchanges;
    bool endOfFileMark = false;
    std::string segmentEnd = "\r";
};

// The bytes of the file into out. False (with the reason in error) when a text holds a
// separator or a line end, or a control number does not fit its element.
bool Make151(const File151& file, std::string& out, std::string& error);

}  // namespace netpeer
