// The acknowledgment list (menu command "Acknowledgment List"): every file received and
// stored, one line per live row of "received.dbf", newest first.
//
// A line, blank-filled:
//   column 0   NORECEIVED as "%04ld" (a fifth digit shifts the rest of the line by one)
//   column 6   BATCH_NAME, 12 characters
//   column 20  the name of the stored file's kind (text type 30015), at most 39 characters
//   column 61  DATE as YYYY/MM/DD
//   column 73  TIME as HH:MM:SS, and the line ends there.
//
// OpenAcknowledgmentList reads the table first: when it cannot be opened (message 30008) or a
// field of a live row cannot be read (message 30009), both with "received.dbf", no window is
// made. Otherwise it makes the window (resource 30010, 31010 in French) over the task window;
// the object deletes itself when its window is destroyed. Print (button 10) writes the
// title "Receptions List" ("Liste des réceptions"), an empty line and the list to "lpt1".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "efile/windows/reportlistwindow.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/acklistids.h"

// The text type of the file kinds' names.
inline constexpr uint16_t TEXT_FILE_KINDS = 30015;

// One line of the list. date: the stored "YYYYMMDD" (another text is shown as it stands);
// time: seconds since midnight.
std::string FormatAcknowledgmentLine(int32_t received, std::string_view name,
                                     std::string_view kindText, std::string_view date,
                                     int32_t time);

// The lines of "received.dbf", newest first, into lines (emptied first). 1, or 0 after
// message 30008 or 30009.
int ReadAcknowledgmentLines(tk::StringList& lines);

// The print title of the selected language, in the Windows character set.
const char* AcknowledgmentPrintTitle();

class AcknowledgmentList : public ReportSelLister {};

class AcknowledgmentListWindow : public ReportListWindow {
public:
    // Keeps a copy of the lines and makes the window.
    explicit AcknowledgmentListWindow(const tk::StringList& lines);

    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;

    AcknowledgmentList* List() { return static_cast<AcknowledgmentList*>(mpList); }

private:
    tk::StringList mLines;
};

// The menu command: reads the table and opens the window. 1 when a window was made.
int OpenAcknowledgmentList();
