/*
 * Adds a single selected line to a scrolling list and keeps it in step with keys, mouse, scrolling
 * and resizing. Input ends in Select, which scrolls if needed, stores the index in nSelected,
 * repaints the old and new lines and calls OnSelChange. DrawLine compares each index with
 * nSelected, so nSelected has to be changed before a line is repainted. Lines enter through
 * AttachList or LoadLines, and attaching finishes with a layout pass before the first OnSelChange.
 */
#include "gui_util/xsellister.h"

#include <algorithm>
#include <cstring>

#include "kernel/kfile.h"
#include "platform/toolkit/draw.h"

// Makes its own terminated copy, so the caller's text may go away afterwards. wLength does not
// count the terminator.
XSelListerLine::XSelListerLine(std::string_view text, int32_t data) : lData(data) {
    size_t n = std::min<size_t>(text.size(), MAX_XLISTER_LINE_LENGTH - 1);
    pszLine = new char[n + 1];
    // An empty view may hold a null pointer, which must not be passed to memcpy even for zero
    // bytes.
    if (n > 0)
        std::memcpy(pszLine, text.data(), n);
    pszLine[n] = '\0';
    wLength = static_cast<uint16_t>(n);
}

// ---- attaching ----

int XSelLister::AttachText(XWindowBase* owner, tk::Rect& rect) {
    if (Attach(owner, rect) == 0)
        return 0;
    nSelected = 0;
    LayoutAfterAttach(rect);
    OnSelChange();
    return 1;
}

int XSelLister::AttachList(XWindowBase* owner, tk::Rect& rect, const tk::StringList& list) {
    if (Attach(owner, rect) == 0)
        return 0;
    nSelected = 0;
    for (const tk::StringListEntry& e : list)
        InsertAfter(nullptr, new XSelListerLine(e.text, e.data));
    // Layout comes after the lines are added, so that measuring covers them, and before
    // OnSelChange, so that an override finds the list complete.
    LayoutAfterAttach(rect);
    OnSelChange();
    return 1;
}

void XSelLister::LayoutAfterAttach(tk::Rect& rect) {
    // With a line height of 16, a height of 205 leaves 13 over and is cut to 192. The caller's
    // rectangle is changed too.
    int32_t rest = rect.Height() % nLineHeight;
    if (rest != 0) {
        rect.bottom -= rest;
        tk::Move(mWin, rect);
    }
    UpdateLayout(nullptr);
    MeasureAll();
    // The highlight of a line spans at least the whole view.
    if (pScroller != nullptr && nMaxWidth < pScroller->GetView().right)
        nMaxWidth = pScroller->GetView().right;
    // nMaxWidth may have changed since the first layout, so the extent is marked as changed and
    // the layout runs again.
    bExtentChanged = true;
    UpdateLayout(nullptr);
}

// ---- selection ----

void XSelLister::InvalidateLine(int32_t index) {
    // A negative index means no line, and so nothing to repaint.
    if (pScroller == nullptr || index < 0)
        return;
    tk::Rect r;
    LineRect(&r, index);
    r = pScroller->DocRectToView(r);
    tk::InvalidateRect(mWin, &r);
}

void XSelLister::Select(int32_t oldIndex, int32_t newIndex) {
    if (nLines <= 0 || pScroller == nullptr)
        return;
    // Callers may pass an index outside the list; PageMove relies on this cut.
    newIndex = std::clamp<int32_t>(newIndex, 0, nLines - 1);
    tk::Rect r;
    LineRect(&r, newIndex);
    r = pScroller->DocRectToView(r);
    const tk::Rect view = pScroller->GetView();
    if (r.bottom > view.bottom) {
        // One line is enough for an arrow key. Home and End move further, so OnChar follows Select
        // with a scroll to the very top or bottom.
        pScroller->LineDown();
    } else if (r.top < view.top) {
        pScroller->LineUp();
    }
    nSelected = newIndex;
    // Both rectangles are worked out after the scroll, as `r` above no longer matches the screen
    // once the origin has moved.
    InvalidateLine(newIndex);
    InvalidateLine(oldIndex);
    tk::UpdateWindow(mWin);
    OnSelChange();
}

void XSelLister::SelectRange(XListerLine* a, XListerLine* b) {
    Select(IndexOfLine(a), IndexOfLine(b));
}

void XSelLister::EnsureSelVisible() {
    if (nLines <= 0 || pScroller == nullptr)
        return;
    int32_t top = pScroller->GetOrigin().y;
    int32_t height = pScroller->GetView().Height();
    // With line height 16, top 40 and height 100, the first whole line is 55 / 16 = 3 and the last
    // is 2 + 6 - 1 = 7, which ends at 128, inside the view's end at 140.
    int32_t firstFull = (top + nLineHeight - 1) / nLineHeight;
    int32_t lastFull = top / nLineHeight + height / nLineHeight - 1;
    int32_t selTop = nSelected * nLineHeight;
    if (selTop < top) {
        nSelected = std::min(firstFull, nLines - 1);
    } else if (selTop + nLineHeight > top + height) {
        // A view lower than one line can give -1 here, which the clamp turns into 0.
        nSelected = std::clamp<int32_t>(lastFull, 0, nLines - 1);
    } else {
        return;
    }
    InvalidateLine(nSelected);
}

// Moves the selection by as many lines as the view really scrolled. It needs a scroller and a list
// that is not empty, both tested by OnChar: on an empty list Select would return early and leave
// nSelected at -1.
void XSelLister::PageMove(bool down) {
    int32_t old = nSelected;
    // The highlight is taken off and painted before the scroll, so that no highlighted pixels are
    // shifted along with the text.
    nSelected = -1;
    InvalidateLine(old);
    tk::UpdateWindow(mWin);
    int32_t y0 = pScroller->GetOrigin().y;
    if (down) {
        pScroller->PageDown();
    } else {
        pScroller->PageUp();
    }
    int32_t y1 = pScroller->GetOrigin().y;
    int32_t next;
    if (down) {
        // With line height 16, a scroll from 0 to 160 adds 10 lines; near the end a scroll of only
        // 48 adds 3. If the view could not move, the selection goes to the last line.
        next = y0 == y1 ? nLines - 1 : old + (y1 - y0) / nLineHeight;
    } else {
        next = y0 == y1 ? 0 : old - (y0 - y1) / nLineHeight;
    }
    Select(old, next);  // cut to the list when the selection was out of view
}

void XSelLister::OnChar(int32_t ch, bool shift, bool control) {
    // Home and End select with or without Control, while the arrow and page keys with Control go
    // to the base class.
    bool selectionKey =
        ch == tk::K_HOME || ch == tk::K_END ||
        (!control && (ch == tk::K_UP || ch == tk::K_DOWN || ch == tk::K_PREV || ch == tk::K_NEXT));
    if (!selectionKey || pScroller == nullptr) {
        XLister::OnChar(ch, shift, control);
        return;
    }
    if (nLines <= 0)
        return;
    switch (ch) {
        case tk::K_UP:
            // At the first line nothing happens, so OnSelChange is not called either.
            if (nSelected > 0)
                Select(nSelected, nSelected - 1);
            break;
        case tk::K_DOWN:
            if (nSelected < nLines - 1)
                Select(nSelected, nSelected + 1);
            break;
        case tk::K_PREV:
            PageMove(false);
            break;
        case tk::K_NEXT:
            PageMove(true);
            break;
        case tk::K_HOME:
            Select(nSelected, 0);
            pScroller->ScrollTop();
            break;
        case tk::K_END:
            Select(nSelected, nLines - 1);
            pScroller->ScrollBottom();
            break;
        default:
            break;
    }
}

void XSelLister::OnFocus(bool) {}

void XSelLister::OnMouseDown(tk::Point where, bool, bool, int32_t) {
    // An answer of -1 becomes 0xFFFF under the mask and counts as no line; a point below the text
    // is dropped by the comparison with nLines.
    uint32_t index = LineIndexAtPoint(where) & 0xFFFFu;
    if (index != 0xFFFFu && static_cast<int32_t>(index) < nLines)
        Select(nSelected, static_cast<int32_t>(index));
}

void XSelLister::OnSize(int16_t height, int16_t width) {
    XLister::OnSize(height, width);
    if (pScroller == nullptr || nSelected < 0 || nSelected >= nLines)
        return;
    tk::Rect doc;
    LineRect(&doc, nSelected);
    tk::Rect view = pScroller->GetView();
    if (pScroller->DocRectToView(doc).bottom > view.bottom) {
        // Makes the selected line the last whole line of the view: with its bottom at 336, a view
        // height of 100 and line height 16, y is 336 - 96 = 240.
        int32_t y = doc.bottom - (view.Height() / nLineHeight) * nLineHeight;
        pScroller->ScrollTo(pScroller->GetOrigin().x, y);
        tk::InvalidateRect(mWin, nullptr);
    }
}

// ---- drawing ----

void XSelLister::DrawLine(XListerLine* line, int32_t index, const tk::Rect& r) {
    if (index != nSelected) {
        XLister::DrawLine(line, index, r);
        return;
    }
    // The fill goes down before the base class draws the text over it; restoring the tools keeps
    // the selection colours from reaching the next lines.
    tk::SaveDrawTools(mWin);
    tk::SetBrush(mWin, tk::Brush{GetSelBackColor(), tk::BrushKind::kSolid});
    tk::SetPen(mWin, tk::Pen{GetSelBackColor(), 1, true});
    tk::DrawRect(mWin, r);
    tk::SetBackColor(mWin, GetSelBackColor());
    tk::SetForeColor(mWin, GetSelForeColor());
    XLister::DrawLine(line, index, r);
    tk::RestoreDrawTools(mWin);
}

void XSelLister::PaintMargin(const tk::Rect& r) {
    PaintBackground(r);
}

tk::Color XSelLister::GetSelBackColor() {
    return tk::kBlack;
}
tk::Color XSelLister::GetSelForeColor() {
    return tk::kLightGray;
}
void XSelLister::OnSelChange() {}

// Lines created through this hook have an lData field as well.
XListerLine* XSelLister::NewLine() {
    return new XSelListerLine;
}

XListerLine* XSelLister::GetSelectedLine() {
    return GetLine(nSelected);
}

const char* XSelLister::GetSelectedText() {
    XListerLine* line = GetSelectedLine();
    if (line == nullptr)
        return nullptr;
    // A selected line without text answers an empty string, so null is left to mean that no line
    // is selected.
    return line->pszLine != nullptr ? line->pszLine : "";
}

// ---- files ----

int XSelLister::LoadLines(KVios& in) {
    char buf[MAX_XLISTER_LINE_LENGTH];
    while (in.good() && !in.eof()) {
        in.ReadLine(buf, sizeof buf, '\n');
        // A read that failed adds no line, whatever is in the buffer.
        if (!in.good())
            break;
        InsertAfter(nullptr, new XSelListerLine(std::string_view(buf, std::strlen(buf)), 0));
    }
    return in.good();
}

int XSelLister::LoadFile(const char* name) {
    KTextFile file;
    // The result of opening is not tested here; LoadLines adds nothing while the stream is not
    // good.
    file.Open(name, KVios::in);
    int ok = LoadLines(file);
    file.Close();
    return ok;
}

void XSelLister::WriteTo(KVios& out) {
    for (XListerLine* l = pFirstLine; l != nullptr && out.good(); l = l->Next()) {
        out.WriteLine(l->pszLine != nullptr ? l->pszLine : "", '\n');
    }
}

// ---- not a stream ----

KVios& XSelLister::Seek(int64_t, int) {
    return *this;
}
int64_t XSelLister::Tell() {
    return 0;
}
int XSelLister::GetChar() {
    return 0;
}
int XSelLister::PutChar(int) {
    return 0;
}
int XSelLister::ReadLine(char*, int, char) {
    return 0;
}
int XSelLister::WriteLine(const char*, char) {
    return 0;
}
