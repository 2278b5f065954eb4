// The transmission list (menu command "Transmission List"): every transmission booked in
// "transmit.dbf", one line per live row, newest first.
//
// A line, blank-filled, ends after the status text:
//   column 0   NOTRANSMIT as "%04ld" (a fifth digit shifts the rest of the line by one)
//   column 6   BATCH_NAME, 12 characters
//   column 20  the name of the batch file's kind (text type 30015), at most 20 characters
//   column 42  DATE as YYYY/MM/DD
//   column 54  TIME as HH:MM:SS
//   column 64  the text of STATUS (text type 30016), at most 38 characters.
// Each line carries its NOTRANSMIT as its data, so that choosing a line opens the report of
// that transmission whatever the number's width; the batch name is the 12 characters after
// the number and its two blanks.
//
// OpenTransmissionList reads the table first: when it cannot be opened (message 30008) or a
// field of a live row cannot be read (message 30009), both with "transmit.dbf", no window is
// made. Otherwise it makes the window (resource 30006, 31006 in French) over the task window:
// Reports (10) opens the report of the selected line, as Enter and a double click on it do;
// Print (11) writes "Transmissions List" ("Liste des transmissions"), an empty line and the
// list to "lpt1". Tab goes list -> Reports -> Print -> list, back-tab the other way. While the
// window is open the task window's e-filing menus are greyed (reportlistwindow.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "efile/windows/reportlistwindow.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/xmitlistids.h"

// The text type of the transmission statuses (the STATUS values of tables.h).
inline constexpr uint16_t TEXT_TRANSMIT_STATUS = 30016;

// One line of the list. date: the stored "YYYYMMDD" (another text is shown as it stands);
// time: seconds since midnight.
std::string FormatTransmissionLine(int32_t transmission, std::string_view name,
                                   std::string_view kindText, std::string_view date, int32_t time,
                                   std::string_view statusText);

// The lines of "transmit.dbf", newest first, into lines (emptied first), each with its
// NOTRANSMIT as data. 1, or 0 after message 30008 or 30009.
int ReadTransmissionLines(tk::StringList& lines);

// The batch name of a line made by FormatTransmissionLine for that transmission number.
std::string TransmissionLineBatch(std::string_view line, int32_t transmission);

// The print title of the selected language.
const char* TransmissionPrintTitle();

class TransmissionList : public ReportSelLister {
public:
    // Enter on a list with lines opens the report window of the selected transmission; every
    // key then goes on to the selection list.
    void OnChar(int32_t ch, bool shift, bool control) override;
    // A double click on the selected line acts as Enter.
    void OnMouseDbl(tk::Point where, bool shift, bool control, int32_t button) override;
};

class TransmissionListWindow : public ReportListWindow {
public:
    // Keeps a copy of the lines and makes the window.
    explicit TransmissionListWindow(const tk::StringList& lines);

    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;

    TransmissionList* List() { return static_cast<TransmissionList*>(mpList); }

protected:
    // The list, Reports, Print.
    std::vector<tk::Window> FocusRing() override;

private:
    tk::StringList lines_;
};

// The menu command: reads the table and opens the window. 1 when a window was made.
int OpenTransmissionList();
