// XSelLister: the scrolling list with one selected line, the base of the e-filing lists.
//
// Filled from a string list (AttachList: one line per string, the string's 32-bit data kept in
// the line's lData, so the selected line leads back to the record it shows) or from a text
// file (LoadFile). The arrow, page and Home/End keys and the mouse move the selection; the
// selected line is drawn light grey on black; the area outside the text is the background
// colour. Every change of the selection, and the end of AttachList, calls OnSelChange.
//
// The selection is an index: removing lines does not move it (the owner reselects). It always
// names a line of the list while there is one: the selection keys do nothing on an empty list
// and a page move never selects outside the list. Texts longer than 255 characters are cut
// to 255.
//
// It is not a text stream: Seek, Tell and the character, line and typed operations do
// nothing and answer 0 (Seek answers the stream).
#pragma once

#include <cstdint>
#include <string_view>

#include "gui_util/xlister.h"
#include "platform/toolkit/strlist.h"

class XSelListerLine : public XListerLine {
public:
    XSelListerLine() = default;
    // The text cut to 255 characters.
    XSelListerLine(std::string_view text, int32_t data);
    int32_t lData = 0;
};

class XSelLister : public XLister {
public:
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnFocus(bool active) override;
    void OnMouseDown(tk::Point where, bool shift, bool control, int32_t button) override;
    void OnSize(int16_t height, int16_t width) override;
    void DrawLine(XListerLine* line, int32_t index, const tk::Rect& r) override;
    void PaintMargin(const tk::Rect& r) override;
    XListerLine* NewLine() override;
    int LoadFile(const char* name) override;
    // Every line's text and "\n"; does not start, and stops at once, when `out` is bad.
    void WriteTo(KVios& out) override;

    virtual XListerLine* GetSelectedLine();
    // Null when there is no selected line.
    virtual const char* GetSelectedText();
    virtual tk::Color GetSelBackColor();
    virtual tk::Color GetSelForeColor();
    // Appends one line per line of `in` (at most 255 characters each; the read that meets the
    // end adds its text too). Answers in's last good state.
    virtual int LoadLines(KVios& in);
    virtual void OnSelChange();

    KVios& Seek(int64_t offset, int whence) override;
    int64_t Tell() override;
    int GetChar() override;
    int PutChar(int c) override;
    int ReadLine(char* buf, int nMaxCount, char terminator) override;
    int WriteLine(const char* text, char terminator) override;

    // Attaches, appends the strings of `list` in order, lays out and calls OnSelChange. The
    // rectangle's height is cut to whole lines, in `rect` itself. 1 when the window was made.
    int AttachList(XWindowBase* owner, tk::Rect& rect, const tk::StringList& list);
    int AttachText(XWindowBase* owner, tk::Rect& rect);
    // Moves the selection from line oldIndex to newIndex (cut to the list), scrolling one line
    // towards it, repaints both lines at once and calls OnSelChange.
    void Select(int32_t oldIndex, int32_t newIndex);
    void SelectRange(XListerLine* a, XListerLine* b);
    // Selects the first (last) fully visible line when the selection lies above (below) the view.
    void EnsureSelVisible();

    int32_t nSelected = 0;

private:
    void LayoutAfterAttach(tk::Rect& rect);
    void PageMove(bool down);
    void InvalidateLine(int32_t index);
};
