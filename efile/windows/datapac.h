// The Datapac window (Help > Datapac Phone Numbers): the text file datapac.tel of the working
// directory in a read-only scrolling list, in a document window over the task window, inset
// from its client area by the window frame and 30 pixels on each side. Title: text (30013, 3).
//
// Esc closes the window, typed in the window or in the list (the list hands the keys it does
// not use to its owner). Resizing keeps the list over the whole client area.
//
// The advanced-user switch of the transmission set-up: typing the four characters of today's
// code (AdvancedUserCode) in the list writes [EFile] Advanced_User = 1 to efile.ini, so the next
// set-up dialog shows its modem Default button once. The code is the day of the month and the
// month, two digits each ("2112" on 21 December); it is a convenience, not a secret: editing
// Advanced_User in efile.ini does the same. datapac.tel itself is never written.
#pragma once

#include <cstdint>
#include <string>

#include "gui_util/xlister.h"
#include "gui_util/xwindow.h"

constexpr const char* DATAPAC_FILE = "datapac.tel";
constexpr uint16_t TEXT_DATAPAC_TITLE_TYPE = 30013;
constexpr uint16_t TEXT_DATAPAC_TITLE_ID = 3;

// The four-character code of a date.
std::string AdvancedUserCode(int year, int month, int day);

class DatapacList : public XLister {
public:
    void OnChar(int32_t ch, bool shift, bool control) override;
    // The area outside the text is plain background, not hatched.
    void PaintMargin(const tk::Rect& r) override { PaintBackground(r); }
    tk::FontFamily GetFontFamily() override { return tk::FontFamily::kFixed; }
    int32_t GetFontSize() override { return 10; }
    uint8_t GetFontStyle() override { return 0; }
    int GetUpdateEachChar() override { return 0; }
    int GetUpdateEachLine() override { return 0; }

    char szTyped[5] = {};  // the last four characters typed, the newest last
};

class DatapacWindow : public XWindow {
public:
    DatapacWindow();
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnCreate() override;
    void OnSize(int16_t height, int16_t width) override;
    void OnUpdate(tk::Rect rect) override;

    DatapacList* pList = nullptr;
};
