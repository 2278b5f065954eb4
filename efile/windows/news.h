// The news windows (menu commands 1240 and 1251-1256): the stored messages of one kind, one at
// a time, with Previous, Next, Print and Delete.
//
// The messages are the live rows of "received.dbf" whose BATCH_NAME is a stored message
// (R + seven digits + ".NEW", file kind 12) and whose file in the Received directory holds a
// message of the window's kind (13-19, told by its content). A name that is not a plain file
// name (a separator, a drive colon, "." or "..") would lead out of the Received directory: such
// a row is passed over, and its file is never opened or deleted. The chain of messages runs
// from the oldest to the newest; the newest is current. Previous goes to an older message,
// Next to a newer one; at either end message 36 shows the text (30019, 1) or (30019, 2).
//
// A message file (ShowCurrent): bytes 6-7 "00" mark a plain message, whose text from offset
// 104 on is shown whole; otherwise the data from offset 104 is compressed (implode), and once
// expanded (into a temporary file, removed afterwards) the block of the selected language is
// shown: the lines after the first that begins "!F" (French) or "!A" (English) up to one that
// begins "!END" or the end. Without a current message the list shows the text (30019, 0). The
// file cannot be opened: message 24; its first bytes cannot be read: message 23; it cannot be
// expanded: message 36 (error) with the text (30019, 3).
//
// Delete: the message's received.dbf row is marked deleted first (message 30008, 30009 when
// the row is not found, 30010) and only then its file removed, so that a table that fails
// leaves both as they were; the newer message becomes current, else the older one.
//
// OpenNews reads the table first: when it cannot be opened (30008) or a name cannot be read
// (30009), no window is made. The window (resource 30009, 31009 in French, over the task
// window; buttons 10 Previous, 11 Next, 12 Print, 13 Delete, the frame 14 the place of the
// list) prints the list on "lpt1" without a title. Tab goes list -> 10 -> 11 -> 12 -> 13 ->
// list, back-tab the other way; Esc closes it. The menus stay enabled; several news windows
// may be open at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "efile/windows/reportlistwindow.h"
#include "kernel/xcollectnode.h"
#include "resources/dialogs/newsids.h"

inline constexpr uint16_t TEXT_NEWS = 30019;
// A message box that shows its one text argument.
inline constexpr uint16_t MSG_TEXT = 36;

class NewsItem : public XCollectNode {
public:
    explicit NewsItem(const std::string& name);
    NewsItem* Next() const { return static_cast<NewsItem*>(GetNext()); }
    NewsItem* Prev() const { return static_cast<NewsItem*>(GetPrev()); }

    char szName[13] = {};
};

// The stored names of the messages of `kind`, oldest first. 1, or 0 after message 30008 or
// 30009.
int CollectNews(uint16_t kind, std::vector<std::string>& names);

class NewsList : public ReportTextLister {};

class NewsWindow : public ReportWindow {
public:
    // Builds the chain of the names (the last one current) and makes the window.
    NewsWindow(uint16_t kind, const std::vector<std::string>& names);
    // Deletes the chain.
    ~NewsWindow() override;

    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;

    // Shows the current message in the list.
    void ShowCurrent();
    // Deletes the current message (its row, then its file). 1 when it was deleted.
    int DeleteCurrent();

    NewsList* List() { return pList_; }
    NewsItem* Current() { return pCurrent_; }
    uint16_t Kind() const { return kind_; }

protected:
    // The list, Previous, Next, Print, Delete.
    std::vector<tk::Window> FocusRing() override;

private:
    NewsItem* First() const;

    uint16_t kind_;
    NewsItem* pCurrent_ = nullptr;
    NewsList* pList_ = nullptr;
};

// The menu command for the messages of `kind`. 1 when a window was made.
int OpenNews(uint16_t kind);

template <uint16_t Kind>
int OpenNewsOf() {
    return OpenNews(Kind);
}
