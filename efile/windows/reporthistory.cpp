// The history of a transmission (xmitreports.h): what was sent and what came back for it.
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/windows/reportfields.h"
#include "efile/windows/reportpages.h"
#include "efile/windows/xmitreports.h"
#include "gui_util/guires.h"
#include "kernel/ktrim.h"

namespace {

constexpr size_t kLineWidth = 75;

constexpr char kHeading[] =
    "Date     ISA Cntl Nbr GS Cntl Nbr Doc Sent Ack Rcv Type ST Cntl Nbr Ack Type";
// The groups of dashes start at 0, 9, 22, 34, 43, 51, 56, 68 and 72, the same as the column
// constants below; change them together.
constexpr char kRule[] =
    "----     -----------  ----------- -------- ------- ---- ----------- --- ----";

// The columns of a detail line.
constexpr size_t kDateColumn = 0;
constexpr size_t kIsaColumn = 9;
constexpr size_t kGsColumn = 22;
constexpr size_t kGsSentColumn = 34;
constexpr size_t kAckReceivedColumn = 43;
constexpr size_t kGroupAnswerColumn = 51;
constexpr size_t kStColumn = 56;
constexpr size_t kAckColumn = 68;
constexpr size_t kSetAnswerColumn = 72;

std::string Number9(int32_t value) {
    return ZeroPadded(value, 9);
}

std::string YesNo(int32_t flag) {
    // Only the value 1 gives text 10; every other value, 0 included, gives text 11.
    return GuiLoadString(TEXT_YES_NO, flag == 1 ? 10 : 11);
}

// "YYYYMMDD" as YY/MM/DD: the year's third and fourth digits, the month and the day.
std::string ShortDate(std::string_view date) {
    // "20240315" becomes "24/03/15", whose eight characters end just before the interchange column
    // at 9.
    std::string out(FieldAt(date, 2, 2));
    out.append("/").append(FieldAt(date, 4, 2)).append("/").append(FieldAt(date, 6, 2));
    return out;
}

// The tables of the history, opened in the order the program has always opened them.
struct HistoryTables {
    DbfTable received, rgs, risa, rst, transmit, tgs, tisa, tst;

    bool Open() {
        struct Entry {
            DbfTable* table;
            const char* name;
        };
        const Entry all[] = {
            {&received, TABLE_RECEIVED}, {&rgs, TABLE_RGS}, {&risa, TABLE_RISA}, {&rst, TABLE_RST},
            {&transmit, TABLE_TRANSMIT}, {&tgs, TABLE_TGS}, {&tisa, TABLE_TISA}, {&tst, TABLE_TST}};
        // Stops at the first table that does not open, so a failure shows one message and not
        // several.
        for (const Entry& e : all) {
            if (!OpenTable(*e.table, e.name))
                return false;  // message 30008 shown
        }
        return true;
    }
};

// Why a walk stopped: the lines are complete, a row is missing, or a field cannot be read.
enum class Walk { kDone, kMissing, kUnreadable };

// Appends the lines of the sets of group `group` (already placed in `line`) to text.
Walk AppendSets(DbfTable& tst, int32_t group, bool acknowledged, std::string& line,
                std::string& text, const char*& failedTable) {
    // Set before the first read, so that BuildHistory can name the table in its message.
    failedTable = TABLE_TST;
    if (!FindRecordByLong(tst, FIELD_NOGS, group, true))
        return Walk::kMissing;
    for (; !tst.Eof(); tst.Skip()) {
        if (tst.IsDeleted())
            continue;
        int32_t nogs = 0;
        int32_t nost = 0;
        int32_t ack = 0;
        int32_t answer = 0;
        if (!tst.GetField(FIELD_NOGS, nogs))
            return Walk::kUnreadable;
        // The walk starts at the first row found for the group and ends at the first live row of
        // another one, so the rows of a group have to stand together. Deleted rows in between are
        // skipped and do not end it.
        if (nogs != group)
            break;
        if (!tst.GetField(FIELD_NOST, nost))
            return Walk::kUnreadable;
        PlaceText(line, kStColumn, Number9(nost));
        // Without an acknowledgment of the group, both answer columns of the set stay blank.
        if (acknowledged) {
            if (!tst.GetField(FIELD_ACK, ack) || !tst.GetField(FIELD_ACKANSWER, answer))
                return Walk::kUnreadable;
            PlaceText(line, kAckColumn, YesNo(ack));
            PlaceText(line, kSetAnswerColumn, YesNo(answer));
        }
        text += line + "\n";
        // Blanked after each line, so the date, interchange and group columns show only on the
        // first line that follows their placing. A group with three sets gives one line with the
        // group's columns and two with the set number alone; a second group starts without the
        // date and interchange.
        line.assign(kLineWidth, ' ');
    }
    return Walk::kDone;
}

// Follows the numbers from table to table: the transmission gives the date and the interchange,
// the interchange its groups, and each group its sets. The columns are placed in one shared line,
// which AppendSets completes and adds to text. The first missing row or unreadable field stops the
// walk, with failedTable naming the table.
Walk AppendHistory(HistoryTables& t, int32_t transmission, std::string& text,
                   const char*& failedTable) {
    std::string line(kLineWidth, ' ');
    failedTable = TABLE_TRANSMIT;
    std::string date;
    if (!FindRecordByLong(t.transmit, FIELD_NOTRANSMIT, transmission, true))
        return Walk::kMissing;
    if (!t.transmit.GetField(FIELD_DATE, date))
        return Walk::kUnreadable;
    PlaceText(line, kDateColumn, ShortDate(TrimRight(date)));

    failedTable = TABLE_TISA;
    int32_t interchange = 0;
    if (!FindRecordByLong(t.tisa, FIELD_NOTRANSMIT, transmission, true))
        return Walk::kMissing;
    if (!t.tisa.GetField(FIELD_NOISA, interchange))
        return Walk::kUnreadable;
    PlaceText(line, kIsaColumn, Number9(interchange));

    failedTable = TABLE_TGS;
    if (!FindRecordByLong(t.tgs, FIELD_NOISA, interchange, true))
        return Walk::kMissing;
    for (; !t.tgs.Eof(); t.tgs.Skip()) {
        // Set again in each round, because AppendSets leaves its own table's name here.
        failedTable = TABLE_TGS;
        if (t.tgs.IsDeleted())
            continue;
        int32_t noisa = 0;
        int32_t group = 0;
        int32_t sent = 0;
        int32_t received = 0;
        int32_t answer = 0;
        if (!t.tgs.GetField(FIELD_NOISA, noisa))
            return Walk::kUnreadable;
        // As with the sets, the groups of an interchange have to stand together: the first live
        // row of another interchange ends the walk.
        if (noisa != interchange)
            break;
        if (!t.tgs.GetField(FIELD_NOGS, group) || !t.tgs.GetField(FIELD_GSSENT, sent) ||
            !t.tgs.GetField(FIELD_ACKREC, received))
            return Walk::kUnreadable;
        PlaceText(line, kGsColumn, Number9(group));
        PlaceText(line, kGsSentColumn, YesNo(sent));
        PlaceText(line, kAckReceivedColumn, YesNo(received));
        // The group's answer is read only when an acknowledgment was received; otherwise its
        // column stays blank.
        if (received == 1) {
            if (!t.tgs.GetField(FIELD_ACKANSWER, answer))
                return Walk::kUnreadable;
            PlaceText(line, kGroupAnswerColumn, YesNo(answer));
        }
        // The group's acknowledgment also decides whether the sets show their answers.
        const Walk sets = AppendSets(t.tst, group, received == 1, line, text, failedTable);
        if (sets != Walk::kDone)
            return sets;
    }
    return Walk::kDone;
}

}  // namespace

int BuildHistory(int32_t transmission, std::string& text) {
    text.clear();
    HistoryTables tables;
    if (!tables.Open())
        return 0;
    text = "TRANSMISSION\n\n";
    text.append(kHeading).append("\n").append(kRule).append("\n");
    // AppendHistory sets this before its first return, so it is not null when the message below
    // needs it.
    const char* failedTable = nullptr;
    const Walk walk = AppendHistory(tables, transmission, text, failedTable);
    if (walk == Walk::kDone)
        return 1;
    // Drops the heading and the lines already added, so a failure never returns part of a history.
    // An unreadable field is reported here; a missing row gives 0 without a message from this
    // function.
    text.clear();
    if (walk == Walk::kUnreadable)
        ReportTableError(MSG_TABLE_READ, failedTable);
    return 0;
}
