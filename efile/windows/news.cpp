/*
 * Shows the stored messages of one kind in a window, one at a time. OpenNews has CollectNews read
 * the received table for the names, and NewsWindow links them into a chain in which pCurrent_
 * marks the message on view. Moving or deleting changes pCurrent_ and then calls ShowCurrent,
 * which empties the list and fills it again from the message's file, by way of a temporary file
 * when the text is compressed. Names are checked on collection; the window later builds its paths
 * from them as they are.
 */
#include "efile/windows/news.h"

#include <cstring>
#include <new>

#include "efile/core/archive.h"
#include "efile/core/compress.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/received/classify.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/windows/reportfields.h"
#include "gui_util/guires.h"
#include "gui_util/xdialog.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"
#include "kernel/ktempfile.h"
#include "kernel/ktrim.h"
#include "platform/dos/dospath.h"

namespace {

constexpr int32_t kPlainMarkAt = 6;
constexpr int32_t kMessageAt = 104;

// The path in the Received directory of a stored name.
std::string ReceivedPath(const char* name) {
    KString path(name);
    GetReceivedFilePath(path);
    return static_cast<const char*>(path);
}

// The order matters, because the last test reads the file: a name must be plain and have the form
// of a message before a path is built from it. The range test makes a kind outside 13 to 19 match
// nothing, whatever the content says.
bool IsMessageOf(const std::string& name, uint16_t kind) {
    if (!IsSafeMemberName(name) || GetFileTypeFromName(name.c_str()) != FILE_NEWS)
        return false;
    const uint16_t found = GetFileTypeFromContent(ReceivedPath(name.c_str()).c_str());
    return found >= FILE_TAX_LETTER && found <= FILE_SCHEDULE && found == kind;
}

bool StartsWith(const char* line, const char* prefix) {
    // A line shorter than the prefix is simply no match: strncmp stops at its terminator.
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// Writes the lines of the selected language's block of an expanded message to the list.
void WriteBlock(FILE* expanded, XLister& list) {
    KTextFile text(expanded, 0);
    const char* open = gbUseFrench ? "!F" : "!A";
    char line[MAX_XLISTER_LINE_LENGTH];
    bool inBlock = false;
    while (text.good() && !text.eof()) {
        const int got = text.ReadLine(line, sizeof line, '\n');
        // A negative result with text in the line is a last line, handled like the others before
        // the test at the foot of the loop ends the reading.
        if (got < 0 && line[0] == '\0')
            break;
        // The opening line only sets the flag, so neither it nor the !END line reaches the list.
        if (!inBlock)
            inBlock = StartsWith(line, open);
        else if (StartsWith(line, "!END"))
            break;
        else
            list.WriteLine(line, '\n');
        if (got < 0)
            break;
    }
}

// Writes the text of the message file at path to the list (ShowCurrent in news.h).
void WriteMessage(const std::string& path, XLister& list) {
    KTextFile file;
    file.Open(path.c_str(), KVios::in);
    if (!file.good()) {
        KReportError(MSG_CANNOT_OPEN, {path});
        return;
    }
    char mark[2] = {};
    file.Seek(kPlainMarkAt, 0);
    const int marked = file.Read(mark, 2);
    file.Seek(kMessageAt, 0);
    // One test covers the mark and the seek after it, so both ways of showing the text start at
    // offset 104.
    if (!marked || !file.good()) {
        KReportError(MSG_READ_ERROR, {path});
        return;
    }
    if (mark[0] == '0' && mark[1] == '0') {
        list.LoadFrom(file);
        return;
    }
    KTempFile* temp = NewTempFile();
    // A temporary file that cannot be made or opened leaves expanded null and gives the same
    // message as data that cannot be expanded.
    FILE* expanded = temp != nullptr ? OpenTempFile(temp) : nullptr;
    if (expanded == nullptr || ExplodeStream(file.GetFile(), expanded) != kCompressOk)
        KReportError(MSG_TEXT, {GuiLoadString(TEXT_NEWS, 3)});
    else if (std::fseek(expanded, 0, SEEK_SET) != 0)
        KReportError(MSG_READ_ERROR, {path});
    else
        WriteBlock(expanded, list);
    // Tested on temp, not on expanded: temp can be set although opening it failed, and must still
    // be released.
    if (temp != nullptr) {
        CloseTempFile(temp);
        DeleteTempFile(temp);
    }
}

}  // namespace

NewsItem::NewsItem(const std::string& name) {
    // At most 12 characters are copied into the zeroed array of 13, so the terminator stays. A
    // stored name just fits: R, seven digits and ".NEW" make 1 + 7 + 4 = 12.
    std::strncpy(szName, name.c_str(), sizeof szName - 1);
}

int CollectNews(uint16_t kind, std::vector<std::string>& names) {
    names.clear();
    DbfTable table;
    if (!OpenTable(table, TABLE_RECEIVED))
        return 0;  // message 30008 shown
    for (table.Go(1); !table.Eof(); table.Skip()) {
        if (table.IsDeleted())
            continue;
        std::string name;
        if (!table.GetField(FIELD_BATCH_NAME, name)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_RECEIVED);
            // Emptied again, so that 0 never comes with half a list. A table without a matching
            // message gives 1 and an empty list.
            names.clear();
            return 0;
        }
        name = std::string(TrimRight(name));
        if (IsMessageOf(name, kind))
            names.push_back(name);
    }
    table.Close();
    return 1;
}

// ---- NewsWindow ----

NewsWindow::NewsWindow(uint16_t kind, const std::vector<std::string>& names) : kind_(kind) {
    // The chain is complete before the window is made, so pCurrent_ is set whenever OnCreate runs.
    for (const std::string& name : names) {
        auto* item = new NewsItem(name);
        if (pCurrent_ != nullptr)
            pCurrent_->InsertAfter(item);
        pCurrent_ = item;
    }
    CreateWinRes(gbUseFrench ? WIN_NEWS_FRENCH : WIN_NEWS, tk::TaskWindow());
}

NewsWindow::~NewsWindow() {
    // pCurrent_ may stand anywhere in the chain, so the deletion starts from the first item.
    NewsItem* first = First();
    if (first != nullptr) {
        first->DeleteFollowing();
        delete first;
    }
}

NewsItem* NewsWindow::First() const {
    NewsItem* item = pCurrent_;
    while (item != nullptr && item->Prev() != nullptr)
        item = item->Prev();
    return item;
}

void NewsWindow::OnCreate() {
    tk::Rect rect = tk::GetOuterRect(GetCtl(NEWS_PLACE));
    auto* list = new (std::nothrow) NewsList;
    if (list != nullptr && list->Attach(this, rect))
        pList_ = list;
    else
        delete list;
    // Filled before Show, so that the window appears with its text. If the list could not be
    // attached, pList_ stays null and ShowCurrent does nothing.
    ShowCurrent();
    CenterOnParent();
    Show(true);
    if (pList_ != nullptr)
        pList_->SetFocus();
}

void NewsWindow::ShowCurrent() {
    if (pList_ == nullptr)
        return;
    pList_->RemoveLines(nullptr, nullptr);
    if (pCurrent_ == nullptr)
        pList_->WriteLine(GuiLoadString(TEXT_NEWS, 0).c_str(), '\n');
    else
        WriteMessage(ReceivedPath(pCurrent_->szName), *pList_);
    // These steps also run after WriteMessage has failed; the list is then empty and the previous
    // message's text must leave the screen.
    pList_->MeasureAll();
    pList_->UpdateLayout(nullptr);
    pList_->Refresh();
}

int NewsWindow::DeleteCurrent() {
    if (pCurrent_ == nullptr) {
        ShowCurrent();
        return 0;
    }
    DbfTable table;
    if (!OpenTable(table, TABLE_RECEIVED))
        return 0;  // message 30008 shown
    if (!FindRecordByString(table, FIELD_BATCH_NAME, pCurrent_->szName, true)) {
        table.Close();
        ReportTableError(MSG_TABLE_READ, TABLE_RECEIVED);
        return 0;
    }
    // The deletion counts only once Close has returned 1 as well; until then the file and the
    // chain are left alone.
    if (!table.Delete() || table.Close() != 1) {
        ReportTableError(MSG_TABLE_WRITE, TABLE_RECEIVED);
        return 0;
    }
    // The row is gone; the file goes after it, so that a failing table leaves both.
    dos::RemoveFile(ReceivedPath(pCurrent_->szName));
    NewsItem* gone = pCurrent_;
    // The neighbour is taken before Unlink, while the item still has its links. Deleting the only
    // message leaves null, and ShowCurrent then shows the text for no message.
    pCurrent_ = gone->Next() != nullptr ? gone->Next() : gone->Prev();
    gone->Unlink();
    delete gone;
    ShowCurrent();
    return 1;
}

void NewsWindow::OnControl(int32_t id, tk::ControlInfo) {
    switch (id) {
        case NEWS_PREVIOUS:
        case NEWS_NEXT: {
            const bool previous = id == NEWS_PREVIOUS;
            NewsItem* to = pCurrent_ == nullptr ? nullptr
                           : previous           ? pCurrent_->Prev()
                                                : pCurrent_->Next();
            // With no message at all, both buttons end here too. Returning early leaves the list
            // as it is.
            if (to == nullptr) {
                KReportInfo(MSG_TEXT, {GuiLoadString(TEXT_NEWS, previous ? 1 : 2)});
                return;
            }
            pCurrent_ = to;
            ShowCurrent();
            break;
        }
        case NEWS_PRINT:
            if (pList_ != nullptr)
                PrintList(*pList_, nullptr);
            break;
        case NEWS_DELETE:
            DeleteCurrent();
            break;
        default:
            break;
    }
}

std::vector<tk::Window> NewsWindow::FocusRing() {
    return {pList_ != nullptr ? pList_->mWin : tk::kNullWindow, GetCtl(NEWS_PREVIOUS),
            GetCtl(NEWS_NEXT), GetCtl(NEWS_PRINT), GetCtl(NEWS_DELETE)};
}

int OpenNews(uint16_t kind) {
    std::vector<std::string> names;
    if (!CollectNews(kind, names))
        return 0;
    // An empty list of names still opens a window.
    return new (std::nothrow) NewsWindow(kind, names) != nullptr ? 1 : 0;
}
