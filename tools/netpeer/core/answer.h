// The far side's answers to what the e-filing program sent: what the tax authority's network
// would put in the user's mailbox, in the layouts the receiving program reads.
//
// A fixed-record batch (.PRO; the encryption stand-in's wrapper is undone first, tools/enc/
// wrapper.h) is answered with:
//   .TSR  the transmission status report, 68 bytes and CR LF: "01TSR", blanks, the group
//         number of the batch's record 01 (its offsets 28-37) at 22-31, blanks, the result "00"
//         at 62-63 and two more "00" error slots at 64-67;
//   .ACK  the acknowledgment, fixed records with CR LF: the header "0137" "01" (137 bytes; the
//         batch's transmitter and key at 8 and 13, the group number at 28-37, the date
//         YYYYMMDD at 38, the time HHMMSS at 46, a reference at 52, the accepted and rejected
//         counts in four digits at 67 and 71), one record per return of the batch (records 02
//         or 04): "0088" "05" for an accepted return, "0136" "06" for a rejected one, with the
//         return's 13-character identifier at 6 (its sequence number NOST at 11-18), a name of
//         60 characters at 19 and, when rejected, eight error codes of six digits at 88; and
//         the trailer "0018" "99" with the two counts and their sum;
//   or, with encryptionError set, only an .EER: 56 bytes, "A1", the group number at 22-31 and
//         the error code "07" at 54-55.
// An X12 batch (.EDI) is answered with a 997 (ISA, GS "FA", ST 997, AK1 with the batch's GS06,
// AK2/AK5 "A" per transaction set, AK9 "A", SE, GE, IEA) and a 151 (tools/netpeer/core/
// interchange151.h) from "REVCAN", one set per return: REF 43 the set's ST02, REF X7 the GS06,
// REF FI the ISA13, accepted unless the return is listed in rejected.
// Answers (.997), ESP and other files get no answer.
//
// With extras set, every round also brings a news message of the tax authority (plain text,
// "0104", an English and a French block) and the two statistics files "HR8" and "HR9".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace netpeer {

struct AnswerOptions {
    std::vector<int32_t> rejected;  // returns (NOST) that the authority rejects
    bool encryptionError = false;
    bool extras = false;
    std::string date = "20010305";  // YYYYMMDD of the answers
    std::string time = "140709";    // HHMMSS
};

struct Answer {
    std::string name;  // a file name for the inbox
    std::string bytes;
};

// The answers to one sent file (its name part and bytes); false with the reason in error when
// the file cannot be read as the batch its name says.
bool AnswerFile(std::string_view name, std::string_view bytes, const AnswerOptions& options,
                std::vector<Answer>& out, std::string& error);

// The news message and the statistics files.
std::vector<Answer> ExtraAnswers(const AnswerOptions& options);

// One round over a network folder: every file of outbox/<service>/ is answered into inbox/ and
// then moved to delivered/<service>/. The lines of log tell what was done. False when a folder
// or file cannot be read or written (what was done stays done).
bool AnswerOutbox(const std::string& network, const AnswerOptions& options, std::string& log);

}  // namespace netpeer
