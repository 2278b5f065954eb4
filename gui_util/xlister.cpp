/*
 * Keeps a doubly linked list of text lines, shows it in a scrolling child window and offers the
 * same text as a character stream. One line at a time is current: its characters live in the edit
 * buffer szEdit instead of on the heap, and SetCurrentLine moves them in and out. Writing always
 * goes to the end of the last line, while reading starts at the current line and column, which
 * Seek sets. Changes to the lines only raise bExtentChanged; UpdateLayout later hands the new size
 * to the scroller or repaints from the changed line down. Attach must come before anything can be
 * shown, but lines can be added without a window.
 */
#include "gui_util/xlister.h"

#include <algorithm>
#include <cstring>

#include "gui_util/printer.h"
#include "kernel/kassert.h"
#include "kernel/kfile.h"
#include "platform/toolkit/draw.h"

namespace {

// The longest text a line may hold; the remaining place in szEdit is for the closing NUL.
constexpr int kMaxChars = MAX_XLISTER_LINE_LENGTH - 1;

// A heap copy of n characters and a NUL.
char* CopyText(const char* text, size_t n) {
    char* p = new char[n + 1];
    if (n > 0)
        std::memcpy(p, text, n);
    p[n] = '\0';
    return p;
}

}  // namespace

// ---- XListerLine ----

XListerLine::XListerLine(const char* text) {
    // A null text makes an empty line. Text over the limit fails the check and is cut to
    // kMaxChars, so that the line always fits szEdit once it becomes current.
    size_t n = text != nullptr ? std::strlen(text) : 0;
    if (!KCHECK(n < static_cast<size_t>(MAX_XLISTER_LINE_LENGTH)))
        n = kMaxChars;
    wLength = static_cast<uint16_t>(n);
    pszLine = CopyText(text != nullptr ? text : "", n);
}

// Deleting a line does not by itself correct the list's first, last, current and widest pointers
// or its count. RemoveLines does that around the delete, so single lines should leave a list
// through it.
XListerLine::~XListerLine() {
    delete[] pszLine;
    pszLine = nullptr;
    Unlink();
}

// ---- construction ----

XLister::XLister() = default;

XLister::~XLister() {
    FreeAllLines();
    delete pScroller;
    pScroller = nullptr;
}

// Drops all lines without calling the removal hooks. The list pointers are cleared before the
// first delete, and each successor is read before its line is freed.
void XLister::FreeAllLines() {
    XListerLine* line = pFirstLine;
    pFirstLine = pLastLine = pCurrentLine = pWidestLine = nullptr;
    while (line != nullptr) {
        XListerLine* next = line->Next();
        delete line;
        line = next;
    }
    nLines = 0;
}

// Starts over with an empty list, so lines added before this call are lost. The old scroller goes
// too, as it was made for the earlier window and its bars. The result is that of CreateWin.
int XLister::Attach(XWindowBase* owner, const tk::Rect& rect) {
    FreeAllLines();
    wColumn = 0;
    szEdit[0] = '\0';
    nMaxWidth = 0;
    delete pScroller;
    pScroller = nullptr;
    hHScroll = hVScroll = tk::kNullWindow;
    bUpdateEachChar = GetUpdateEachChar() != 0;
    bUpdateEachLine = GetUpdateEachLine() != 0;
    bExtentChanged = true;
    ClearState();
    pOwner = owner;
    tk::Window parent = owner != nullptr ? owner->mWin : tk::kNullWindow;
    return CreateWin(tk::WinType::kChild, rect, nullptr, 0, parent, 0);
}

// The order matters: the font is set before GetLineHeight, whose default reads the metrics of the
// window's font, and the bars exist before the scroller that is given their handles. A bar that is
// switched off stays a null window.
void XLister::OnCreate() {
    tk::SetFontFamily(mWin, GetFontFamily());
    tk::SetFontSize(mWin, GetFontSize());
    tk::SetFontStyle(mWin, GetFontStyle());
    // Every division by the line height relies on it being at least 1.
    nLineHeight = std::max<int32_t>(GetLineHeight(), 1);
    int32_t thick = tk::ScrollBarThickness();
    tk::Rect client = tk::GetClientRect(mWin);
    if (HasHScrollBar()) {
        hHScroll = tk::CreateControl(
            mWin, tk::WinType::kHScrollBar, 1,
            {client.left, client.bottom - thick, client.right, client.bottom}, "", 0);
    }
    if (HasVScrollBar()) {
        hVScroll = tk::CreateControl(
            mWin, tk::WinType::kVScrollBar, 2,
            {client.right - thick, client.top, client.right, client.bottom}, "", 0);
    }
    tk::SetBackColor(mWin, GetBackColor());
    tk::SetForeColor(mWin, GetForeColor());
    pScroller =
        new XScroller(this, hHScroll, XScroller::kBarControl, hVScroll, XScroller::kBarControl,
                      tk::Rect{0, 0, 0, nLines * nLineHeight + 1}, client);
    pScroller->SetLineStep(nLineHeight);
    pScroller->SnapToLines();
}

// ---- window slots ----

void XLister::OnChar(int32_t ch, bool shift, bool control) {
    // Without Control the arrows and page keys scroll; with Control they fall through to the
    // owner. The keys of the second switch scroll in both cases. Whatever is not used here, or
    // comes before there is a scroller, goes to the owner.
    if (pScroller != nullptr) {
        if (!control) {
            switch (ch) {
                case tk::K_UP:
                    pScroller->LineUp();
                    return;
                case tk::K_DOWN:
                    pScroller->LineDown();
                    return;
                case tk::K_RIGHT:
                    pScroller->LineRight();
                    return;
                case tk::K_LEFT:
                    pScroller->LineLeft();
                    return;
                case tk::K_PREV:
                    pScroller->PageUp();
                    return;
                case tk::K_NEXT:
                    pScroller->PageDown();
                    return;
                default:
                    break;
            }
        }
        switch (ch) {
            case tk::K_WLEFT:
                pScroller->LineLeft();
                return;
            case tk::K_WRIGHT:
                pScroller->LineRight();
                return;
            case tk::K_HOME:
                pScroller->ScrollTop();
                return;
            case tk::K_END:
                pScroller->ScrollBottom();
                return;
            default:
                break;
        }
    }
    if (pOwner != nullptr)
        pOwner->OnChar(ch, shift, control);
}

void XLister::OnControl(int32_t id, tk::ControlInfo info) {
    if (pScroller == nullptr)
        return;
    // 1 and 2 are the ids that OnCreate gave the horizontal and the vertical bar.
    if (id == 1)
        pScroller->OnHScrollEvent(static_cast<int16_t>(info.action), info.pos);
    if (id == 2)
        pScroller->OnVScrollEvent(static_cast<int16_t>(info.action), info.pos);
}

void XLister::OnSize(int16_t, int16_t) {
    if (pScroller != nullptr)
        pScroller->Resize(tk::GetClientRect(mWin));
}

// Paints only what the update rectangle touches: first the margins that the text leaves free below
// and to the right, then the text's background, then the lines crossing it. The extent is in
// document coordinates, the view in window coordinates, hence the conversions.
void XLister::OnUpdate(tk::Rect update) {
    if (pScroller == nullptr)
        return;
    const tk::Rect view = pScroller->GetView();
    const tk::Rect extent = pScroller->GetExtent();
    if (extent.Height() < view.Height()) {
        tk::Rect below = tk::IntersectRect(
            {view.left, view.top + extent.Height(), view.right, view.bottom}, update);
        if (!below.IsEmpty())
            PaintMargin(below);
    }
    if (extent.Width() < view.Width()) {
        tk::Rect right = tk::IntersectRect(
            {view.left + extent.Width(), view.top, view.right, view.bottom}, update);
        if (!right.IsEmpty())
            PaintMargin(right);
    }
    tk::Rect text =
        tk::IntersectRect(tk::IntersectRect(view, pScroller->DocRectToView(extent)), update);
    if (text.IsEmpty())
        return;
    PaintBackground(text);
    if (pFirstLine == nullptr)
        return;
    tk::Rect doc = pScroller->ViewRectToDoc(text);
    int32_t first = std::max<int32_t>(doc.top, 0) / nLineHeight;
    int32_t last = std::min<int32_t>((doc.bottom - 1) / nLineHeight, nLines - 1);
    XListerLine* line = GetLine(first);
    // Only the first line is looked up from the head of the list; the rest follow by their links,
    // which keeps a repaint from walking the list once per line.
    for (int32_t i = first; i <= last && line != nullptr; ++i, line = line->Next()) {
        tk::Rect r;
        LineRect(&r, i);
        DrawLine(line, i, pScroller->DocRectToView(r));
    }
}

void XLister::PaintBackground(const tk::Rect& r) {
    tk::SaveDrawTools(mWin);
    tk::SetBrush(mWin, tk::Brush{GetBackColor(), tk::BrushKind::kSolid});
    tk::SetPen(mWin, tk::Pen{GetForeColor(), 1, true});
    tk::DrawRect(mWin, r);
    tk::RestoreDrawTools(mWin);
}

void XLister::PaintMargin(const tk::Rect& r) {
    tk::SaveDrawTools(mWin);
    tk::SetBrush(mWin, tk::Brush{GetForeColor(), tk::BrushKind::kHatch});
    tk::SetPen(mWin, tk::Pen{GetForeColor(), 1, true});
    tk::DrawRect(mWin, r);
    tk::RestoreDrawTools(mWin);
}

// The current line has no heap text, so its characters must come from szEdit. Code that draws or
// measures a line should ask here and not read pszLine.
const char* XLister::TextOf(const XListerLine* line) const {
    if (line == pCurrentLine)
        return szEdit;
    return line->pszLine != nullptr ? line->pszLine : "";
}

void XLister::DrawLine(XListerLine* line, int32_t, const tk::Rect& r) {
    if (line == nullptr)
        return;
    const char* text = TextOf(line);
    // A line that begins with a form feed is shown as a rule across its middle, and any text after
    // the form feed is not drawn. With ShowPageBreaks at 0 it is drawn as ordinary text.
    if (line->wLength > 0 && text[0] == '\f' && ShowPageBreaks()) {
        int32_t mid = r.top + (r.bottom - r.top) / 2;
        tk::DrawLine(mWin, {r.left, mid}, {r.right, mid});
        return;
    }
    tk::DrawText(mWin, r.left, r.bottom - 3, text, line->wLength);
}

// From here to HasVScrollBar are the default settings. OnCreate reads the fonts, the line height
// and the bars once, so a later change of those answers has no effect on an open window; the two
// painting methods ask for their colours at every paint.
tk::Color XLister::GetBackColor() {
    return tk::kLightGray;
}
tk::Color XLister::GetSecondColor() {
    return tk::kBlack;
}
tk::Color XLister::GetForeColor() {
    return tk::kBlack;
}
tk::FontFamily XLister::GetFontFamily() {
    return tk::FontFamily::kHelvetica;
}
int32_t XLister::GetFontSize() {
    return 10;
}
uint8_t XLister::GetFontStyle() {
    return tk::kBold;
}
int32_t XLister::GetLineHeight() {
    return tk::GetWindowFontMetrics(mWin).Height();
}
int XLister::ShowPageBreaks() {
    return 1;
}
int XLister::GetUpdateEachChar() {
    return 1;
}
int XLister::GetUpdateEachLine() {
    return 1;
}
int XLister::HasHScrollBar() {
    return 1;
}
int XLister::HasVScrollBar() {
    return 1;
}
void XLister::OnLineRemoving(XListerLine*) {}

// The line is already freed when this is called, so the pointer may be compared but not followed.
// An override should still call this one: otherwise pWidestLine keeps pointing at the freed line
// and the width never shrinks.
void XLister::OnLineRemoved(XListerLine* line) {
    if (line == pWidestLine)
        MeasureAll();
}

XListerLine* XLister::NewLine() {
    return new XListerLine;
}

// ---- counting ----

int32_t XLister::CountLines() {
    int32_t n = 0;
    for (XListerLine* l = pFirstLine; l != nullptr; l = l->Next())
        ++n;
    return n;
}

// Counts the given line as well, so the last line gives 1.
int32_t XLister::CountFrom(XListerLine* line) {
    if (!KCHECK(line != nullptr))
        return 0;
    int32_t n = 0;
    for (XListerLine* l = line; l != nullptr; l = l->Next())
        ++n;
    return n;
}

// Counts the lines before this one by walking back, without checking that the line belongs to this
// list. IndexOfLine searches from the head instead and answers -1 for a line it does not find.
int32_t XLister::IndexOf(XListerLine* line) {
    if (!KCHECK(line != nullptr))
        return 0;
    int32_t n = 0;
    for (XListerLine* l = line->Prev(); l != nullptr; l = l->Prev())
        ++n;
    return n;
}

// A negative index or one past the end gives null, which LineAtPoint relies on for points below
// the last line.
XListerLine* XLister::GetLine(int32_t index) {
    if (index < 0)
        return nullptr;
    XListerLine* l = pFirstLine;
    for (int32_t i = 0; l != nullptr && i < index; ++i)
        l = l->Next();
    return l;
}

int32_t XLister::IndexOfLine(XListerLine* line) {
    int32_t i = 0;
    XListerLine* pLineTmp = pFirstLine;
    while (pLineTmp != nullptr && pLineTmp != line) {
        pLineTmp = pLineTmp->Next();
        ++i;
    }
    if (!KCHECK(pLineTmp != NULL))
        return -1;
    return i;
}

// ---- geometry ----

void XLister::LineRect(tk::Rect* out, int32_t index) {
    if (out == nullptr)
        return;
    out->top = index * nLineHeight;
    out->left = 0;
    out->bottom = out->top + nLineHeight;
    out->right = nMaxWidth;
}

// Packs two numbers: the line index in the low 16 bits and the distance from that line's top in
// the high 16. With a line height of 16, a document y of 40 gives index 2 and rest 8, so
// 0x00080002. An index of 0xFFFF means no line, and larger ones are capped to it.
uint32_t XLister::LineIndexAtPoint(tk::Point p) {
    tk::Point doc = pScroller != nullptr ? pScroller->ViewToDoc(p) : p;
    if (doc.y < 0)
        return 0xFFFFu;
    uint32_t index = static_cast<uint32_t>(doc.y / nLineHeight);
    uint32_t rest = static_cast<uint32_t>(doc.y % nLineHeight);
    return (std::min<uint32_t>(index, 0xFFFFu)) | (rest << 16);
}

XListerLine* XLister::LineAtPoint(tk::Point p) {
    uint32_t index = LineIndexAtPoint(p) & 0xFFFFu;
    return index == 0xFFFFu ? nullptr : GetLine(static_cast<int32_t>(index));
}

void XLister::LineRectAtPoint(tk::Rect* out, tk::Point p) {
    LineRect(out, static_cast<int32_t>(LineIndexAtPoint(p) & 0xFFFFu));
}

// ---- layout ----

void XLister::MeasureLine(XListerLine* line) {
    if (line == nullptr)
        return;
    // The extra pixel gives even an empty line a width above zero. The maximum can only grow here;
    // finding a smaller one takes MeasureAll.
    int32_t width = tk::GetTextWidth(mWin, TextOf(line), line->wLength) + 1;
    if (width > nMaxWidth) {
        nMaxWidth = width;
        pWidestLine = line;
        bExtentChanged = true;
    }
}

void XLister::MeasureAll() {
    int32_t old = nMaxWidth;
    nMaxWidth = 0;
    pWidestLine = nullptr;
    for (XListerLine* l = pFirstLine; l != nullptr; l = l->Next())
        MeasureLine(l);
    // Any line measured above has raised the flag already. The comparison matters for an empty
    // list, where the width falls to 0 and MeasureLine never runs.
    if (nMaxWidth != old)
        bExtentChanged = true;
}

// With no line given, only a pending change of size is passed on. Both update flags may be off
// while many lines are added, and one call here then brings the window up to date.
void XLister::Refresh() {
    UpdateLayout(nullptr);
}

void XLister::SetUpdateEachChar(bool on) {
    bUpdateEachChar = on;
    Refresh();
}

void XLister::SetUpdateEachLine(bool on) {
    bUpdateEachLine = on;
    Refresh();
}

// A changed extent takes precedence and goes to the scroller as a whole. Otherwise the window is
// invalidated from the given line down, since nothing above it has moved.
void XLister::UpdateLayout(XListerLine* line) {
    if (pScroller == nullptr)
        return;  // no window yet: the extent is set once there is one
    if (bExtentChanged) {
        bExtentChanged = false;
        pScroller->SetExtent(nLines * nLineHeight, nMaxWidth, 0, 0);
        return;
    }
    if (line == nullptr)
        return;
    int32_t y = IndexOf(line) * nLineHeight;
    int32_t oy = pScroller->GetOrigin().y;
    tk::Rect view = pScroller->GetView();
    // The line starts below the visible part, so there is nothing to repaint.
    if (view.Height() + oy < y)
        return;
    if (oy < y) {
        // Turns the document position into a window one. For a line at y 160 with the origin at
        // 100, the strip begins 60 below the top of the view. A line at or above the origin
        // repaints the whole view instead.
        tk::Rect r{view.left, y - oy + view.top, view.right, view.bottom};
        tk::InvalidateRect(mWin, &r);
    } else {
        tk::InvalidateRect(mWin, &view);
    }
}

// ---- lines ----

XListerLine* XLister::InsertAfter(XListerLine* after, XListerLine* line) {
    if (line == nullptr)
        line = NewLine();
    // Refuses a line that is already linked. The only line of a list has no neighbours either,
    // which is why pFirstLine is compared too. A refused line is returned unchanged, so the result
    // does not tell whether it was inserted.
    if (!KCHECK(line->GetNext() == nullptr && line->GetPrev() == nullptr && line != pFirstLine))
        return line;
    if (after == nullptr)
        after = pLastLine;
    if (after == nullptr) {
        pFirstLine = pLastLine = line;
    } else {
        XListerLine* next = after->Next();
        line->SetLinks(after, next);
        after->SetNext(line);
        if (next != nullptr)
            next->SetPrev(line);
        if (after == pLastLine)
            pLastLine = line;
    }
    ++nLines;
    bExtentChanged = true;
    return line;
}

// The mirror of InsertAfter, with a null position meaning the head of the list. Unlike there, a
// null line is refused and gives null.
XListerLine* XLister::InsertBefore(XListerLine* before, XListerLine* _pNewLine) {
    if (!KCHECK(_pNewLine != NULL))
        return nullptr;
    if (!KCHECK(_pNewLine->GetNext() == nullptr && _pNewLine->GetPrev() == nullptr &&
                _pNewLine != pFirstLine)) {
        return _pNewLine;
    }
    if (before == nullptr)
        before = pFirstLine;
    if (before == nullptr) {
        pFirstLine = pLastLine = _pNewLine;
    } else {
        XListerLine* prev = before->Prev();
        _pNewLine->SetLinks(prev, before);
        before->SetPrev(_pNewLine);
        if (prev != nullptr)
            prev->SetNext(_pNewLine);
        if (before == pFirstLine)
            pFirstLine = _pNewLine;
    }
    ++nLines;
    bExtentChanged = true;
    return _pNewLine;
}

// Removes first to last, both included, and returns the line that followed, or null at the end.
// Two nulls empty the list, a null first starts at the head, and a null last, or one that does not
// come after first, removes everything to the end.
XListerLine* XLister::RemoveLines(XListerLine* first, XListerLine* last) {
    if (pFirstLine == nullptr)
        return nullptr;
    if (first == nullptr && last == nullptr) {
        first = pFirstLine;
        last = pLastLine;
    }
    if (first == nullptr)
        first = pFirstLine;
    XListerLine* line = first;
    XListerLine* after = nullptr;
    while (line != nullptr) {
        // Successor and stop test are taken now, because the line is gone before they are needed.
        XListerLine* next = line->Next();
        bool stop = line == last;
        if (line == pFirstLine)
            pFirstLine = next;
        if (line == pLastLine)
            pLastLine = line->Prev();
        // Without a current line, szEdit must not keep the removed text. The next PutChar then
        // goes on with the last line that is left.
        if (line == pCurrentLine) {
            pCurrentLine = nullptr;
            wColumn = 0;
            szEdit[0] = '\0';
        }
        OnLineRemoving(line);
        delete line;  // unlinks it
        --nLines;
        bExtentChanged = true;
        OnLineRemoved(line);
        after = next;
        if (stop)
            break;
        line = next;
    }
    if (pFirstLine == nullptr) {
        nMaxWidth = 0;
        pWidestLine = nullptr;
    }
    return after;
}

// Makes a line current and puts the column at 0, even when it was current already; Seek counts on
// that. The old line's text is saved to the heap before szEdit is overwritten, and the new line's
// heap copy is freed after it has been read, so a line's text is held in one place at a time.
void XLister::SetCurrentLine(XListerLine* pLine) {
    if (!KCHECK(pLine != NULL))
        return;
    if (pLine == pCurrentLine) {
        wColumn = 0;
        return;
    }
    if (pCurrentLine != nullptr) {
        (void)KCHECK(pCurrentLine->pszLine == NULL);
        delete[] pCurrentLine->pszLine;
        pCurrentLine->pszLine = CopyText(szEdit, pCurrentLine->wLength);
    }
    pCurrentLine = pLine;
    wColumn = 0;
    // An empty line just made holds no text yet; any other line holds its characters.
    uint16_t n = std::min<uint16_t>(pLine->wLength, static_cast<uint16_t>(kMaxChars));
    if (pLine->pszLine == nullptr)
        n = 0;
    if (n > 0)
        std::memcpy(szEdit, pLine->pszLine, n);
    szEdit[n] = '\0';
    pLine->wLength = n;
    delete[] pLine->pszLine;
    pLine->pszLine = nullptr;
}

// ---- the stream ----

int64_t XLister::Tell() {
    if (pCurrentLine == nullptr)
        return 0;
    int64_t pos = 0;
    for (XListerLine* l = pFirstLine; l != nullptr && l != pCurrentLine; l = l->Next())
        pos += l->wLength + 1;
    return pos + wColumn;
}

// Whence 0 counts from the start, 2 from the end, and any other value from the current place, or
// from the start when no line is current. An offset beyond either end fails a check and stops at
// that end.
KVios& XLister::Seek(int64_t offset, int whence) {
    ClearEof();
    if (pFirstLine == nullptr) {
        (void)KCHECK(offset == 0);
        return *this;
    }
    if (whence == 0) {
        SetCurrentLine(pFirstLine);
    } else if (whence == 2) {
        SetCurrentLine(pLastLine);
        wColumn = pLastLine->wLength;
    } else if (pCurrentLine == nullptr) {
        SetCurrentLine(pFirstLine);
    }
    int64_t n = offset;
    // Going forward, leaving a line costs the rest of it plus 1 for the break. With "abc" and
    // "de", offset 5 from the start uses up 4 on the first line and the remaining 1 becomes column
    // 1 of the second.
    while (n > 0) {
        int64_t room = pCurrentLine->wLength - wColumn;
        if (n <= room) {
            wColumn = static_cast<uint16_t>(wColumn + n);
            break;
        }
        n -= room + 1;
        if (!KCHECK(pCurrentLine->GetNext() != NULL)) {
            wColumn = pCurrentLine->wLength;
            break;
        }
        SetCurrentLine(pCurrentLine->Next());
    }
    // Going back, leaving a line costs its column plus 1. From column 1 of "de", offset -3 uses up
    // 2, lands at the end of "abc" and takes the last step to column 2.
    while (n < 0) {
        if (-n <= wColumn) {
            wColumn = static_cast<uint16_t>(wColumn + n);
            break;
        }
        n += wColumn + 1;
        if (!KCHECK(pCurrentLine->GetPrev() != NULL)) {
            wColumn = 0;
            break;
        }
        SetCurrentLine(pCurrentLine->Prev());
        // Has to follow SetCurrentLine, which sets the column to 0.
        wColumn = pCurrentLine->wLength;
    }
    return *this;
}

int XLister::GetChar() {
    if (eof())
        return -1;
    if (pCurrentLine == nullptr) {
        SetEof();
        return -1;
    }
    // The cast keeps characters above 127 positive, so that none of them can be taken for the -1
    // of the end.
    if (wColumn < pCurrentLine->wLength)
        return static_cast<unsigned char>(szEdit[wColumn++]);
    // Breaks are not stored: one is made up between two lines. After the last line comes the end
    // of the stream and no break.
    if (pCurrentLine->GetNext() != nullptr) {
        SetCurrentLine(pCurrentLine->Next());
        return '\n';
    }
    SetEof();
    return -1;
}

// The terminator argument is ignored: a break, a carriage return, a NUL or the end stops the
// reading. When the buffer fills first, the rest of the line stays for the next call. A result of
// 0 may be an empty line as well as the end, so callers check eof.
int XLister::ReadLine(char* buf, int nMaxCount, char) {
    if (buf == nullptr || nMaxCount <= 0)
        return 0;
    buf[0] = '\0';
    if (eof())
        return 0;
    int n = 0;
    while (n < nMaxCount - 1) {
        int c = GetChar();
        if (c == -1 || c == 0 || c == '\n' || c == '\r')
            break;
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = '\0';
    return n;
}

// Appends at the end of the list wherever Seek has put the position. NUL, newline and carriage
// return each open a new line, so a pair of carriage return and newline opens two. A full line
// refuses further characters with -1.
int XLister::PutChar(int ch) {
    if (ch < 0 || ch > 255)
        return -1;
    if (pCurrentLine == nullptr) {
        // An empty list gets its first line; a list filled directly continues its last line.
        SetCurrentLine(pLastLine != nullptr ? pLastLine : InsertAfter(nullptr, nullptr));
    } else if (pCurrentLine != pLastLine) {
        SetCurrentLine(pLastLine);
    }
    wColumn = pCurrentLine->wLength;
    if (ch == 0 || ch == '\n' || ch == '\r') {
        XListerLine* line = InsertAfter(pCurrentLine, nullptr);
        SetCurrentLine(line);
        MeasureLine(line);
        bExtentChanged = true;
        // With updates on each character the call at the end of the method does this, so the
        // window is brought up to date once per break, not twice. With both flags off it waits for
        // Refresh.
        if (!bUpdateEachChar && bUpdateEachLine)
            UpdateLayout(line);
    } else {
        if (pCurrentLine->wLength >= kMaxChars)
            return -1;
        szEdit[pCurrentLine->wLength++] = static_cast<char>(ch);
        szEdit[pCurrentLine->wLength] = '\0';
        wColumn = pCurrentLine->wLength;
        if (bUpdateEachChar)
            MeasureLine(pCurrentLine);
    }
    if (bUpdateEachChar)
        UpdateLayout(pCurrentLine);
    return ch;
}

// The text goes through PutChar, so a break inside it splits the line, and a null text writes the
// terminator alone. The cast matters for characters above 127, which would otherwise be negative
// and refused. After a refused character the terminator is not written.
int XLister::WriteLine(const char* text, char terminator) {
    if (text != nullptr) {
        for (const char* p = text; *p != '\0'; ++p) {
            if (PutChar(static_cast<unsigned char>(*p)) == -1)
                return 0;
        }
    }
    return PutChar(static_cast<unsigned char>(terminator)) == -1 ? 0 : 1;
}

// The stream carries characters and lines only. This and the typed and block transfers after it,
// down to WriteWords, move nothing and answer 0, and a reader's buffer is left as it was.
int XLister::ReadString(KString&) {
    return 0;
}
int XLister::ReadByte(void*) {
    return 0;
}
int XLister::ReadWord(void*) {
    return 0;
}
int XLister::ReadLong(void*) {
    return 0;
}
int XLister::ReadDouble(void*) {
    return 0;
}
int XLister::Read(void*, int) {
    return 0;
}
int XLister::ReadWords(void*, int) {
    return 0;
}
int XLister::WriteString(const KString&) {
    return 0;
}
int XLister::WriteByte(const void*) {
    return 0;
}
int XLister::WriteWord(const void*) {
    return 0;
}
int XLister::WriteLong(const void*) {
    return 0;
}
int XLister::WriteDouble(const void*) {
    return 0;
}
int XLister::Write(const void*, int) {
    return 0;
}
int XLister::WriteWords(const void*, int) {
    return 0;
}

// ---- files ----

int XLister::LoadFrom(KVios& in) {
    char buf[MAX_XLISTER_LINE_LENGTH];
    while (in.good() && !in.eof()) {
        in.ReadLine(buf, sizeof buf, '\n');
        if (!in.good())
            break;
        WriteLine(buf, '\n');
    }
    return in.good();
}

int XLister::LoadFile(const char* name) {
    KTextFile file;
    file.Open(name, KVios::in);
    int ok = LoadFrom(file);
    file.Close();
    return ok;
}

void XLister::WriteTo(KVios& out) {
    if (pFirstLine == nullptr)
        return;
    // Writing the list reads it through its own stream, which moves the position and may set the
    // end flag. The closing Seek puts the position back and clears that flag.
    const int64_t pos = Tell();
    Seek(0, 0);
    // Room for a whole line and its end, so that a full line of 255 characters is not read as
    // two lines.
    char buf[MAX_XLISTER_LINE_LENGTH + 1];
    while (good() && !eof() && out.good()) {
        ReadLine(buf, sizeof buf, '\n');
        if (!good())
            break;
        out.WriteLine(buf, '\n');
    }
    Seek(pos, 0);
}

int XLister::SaveFile(const char* name) {
    XPrinter file;
    file.Open(name, KVios::out);
    if (file.good())
        WriteTo(file);
    int ok = file.good();
    // Close stands first in the condition so that it runs even when opening or writing failed. The
    // result is 1 only when both the writing and the closing went well.
    return file.Close() == 0 && ok ? 1 : 0;
}
