// XLister: the scrolling list window of text lines, which is also a text stream.
//
// A child window inside its owner that shows XListerLine lines with scroll bars (ids 1 and 2,
// driven by an XScroller). It is an XWindow (the object deletes itself when its window is
// destroyed) and a KVios: the report windows write their text into it with Printf, PutChar
// and WriteLine, and print it by copying it to the printer (printer.h).
//
// Use: `XLister* l = new XLister; l->Attach(owner, rect);` once; then write. Keys the list
// does not use (and 301-306 with Ctrl) go to the owner's OnChar.
//
// The stream's text is the lines in order with one "\n" between consecutive lines; the
// position counts characters. The line the stream is at is the current line; its text sits in
// szEdit (its pszLine is null meanwhile). Writing always appends at the end of the text: a
// NUL, LF or CR ends the line and starts a new empty current line (a CR LF pair ends two);
// any other character goes on the end of the last line, and the 256th character of a line is
// refused (PutChar -1, WriteLine 0; the line keeps its 255 characters). GetChar answers the
// characters as 0..255 and -1 (with eof) at the end; ReadLine stops at NUL, LF, CR or the
// end, so a line holding the byte 0xFF reads whole. Seek and Tell are exact inverses; a
// seek outside the text is a programming error (kernel assertion). The typed binary
// operations are not supported and answer 0.
//
// With the update modes on (the default) every character written measures its line and
// repaints from it down; lists that turn them off write everything, then call MeasureAll and
// UpdateLayout(nullptr) once. MeasureAll measures from width 0, and removing every line
// resets the width, so the document narrows again. nLines counts the lines linked into the
// list, however they were made.
//
// Null lines given to IndexOf, CountFrom, SetCurrentLine or InsertBefore and a line not in
// the list given to IndexOfLine are programming errors (kernel assertion); where the check
// cannot stop the program the call does nothing.
#pragma once

#include <cstdint>

#include "gui_util/xscroller.h"
#include "gui_util/xwindow.h"
#include "kernel/kvios.h"

// A line holds at most MAX_XLISTER_LINE_LENGTH - 1 characters.
inline constexpr int MAX_XLISTER_LINE_LENGTH = 256;

class XListerLine : public XCollectNode {
public:
    XListerLine() = default;
    // Copies the text, cut to 255 characters (a longer text fails the kernel assertion).
    explicit XListerLine(const char* text);
    // Frees the text and unlinks the line from its neighbours.
    ~XListerLine() override;

    XListerLine* Next() const { return static_cast<XListerLine*>(GetNext()); }
    XListerLine* Prev() const { return static_cast<XListerLine*>(GetPrev()); }

    // The heap copy of the text, wLength characters and a NUL; null while the line is the
    // list's current line and in an empty line just made.
    char* pszLine = nullptr;
    uint16_t wLength = 0;
};

class XLister : public XWindow, public KVios {
public:
    XLister();
    // Deletes every line, then the scroller.
    ~XLister() override;

    // ---- window slots ----
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnCreate() override;
    void OnSize(int16_t height, int16_t width) override;
    void OnUpdate(tk::Rect rect) override;

    virtual void PaintBackground(const tk::Rect& r);
    virtual void DrawLine(XListerLine* line, int32_t index, const tk::Rect& r);
    virtual void PaintMargin(const tk::Rect& r);
    virtual tk::Color GetBackColor();
    virtual tk::Color GetSecondColor();
    virtual tk::Color GetForeColor();
    virtual tk::FontFamily GetFontFamily();
    virtual int32_t GetFontSize();
    virtual uint8_t GetFontStyle();
    virtual int32_t GetLineHeight();
    virtual XListerLine* NewLine();
    virtual int32_t CountLines();
    virtual int32_t CountFrom(XListerLine* line);
    virtual int32_t IndexOf(XListerLine* line);
    // Reads the input line by line (pieces of at most 255 characters) into the list; the read
    // that meets the end still adds its (possibly empty) text. Answers the input's good state.
    virtual int LoadFrom(KVios& in);
    virtual int LoadFile(const char* name);
    virtual int ShowPageBreaks();
    virtual int GetUpdateEachChar();
    virtual int GetUpdateEachLine();
    virtual int HasHScrollBar();
    virtual int HasVScrollBar();
    virtual void OnLineRemoving(XListerLine* line);
    // `line` is gone: its address is for comparison only.
    virtual void OnLineRemoved(XListerLine* line);
    virtual void Refresh();
    virtual void MeasureAll();
    // Writes every line and "\n" to `out` (the empty text after a final line end as one more
    // empty line); the stream position is kept. Nothing for an empty list.
    virtual void WriteTo(KVios& out);
    // Writes the list to a text file, or prints it when the name is the printer device.
    virtual int SaveFile(const char* name);
    virtual void UpdateLayout(XListerLine* line);
    virtual void MeasureLine(XListerLine* line);

    // ---- stream slots ----
    KVios& Seek(int64_t offset, int whence) override;
    int64_t Tell() override;
    int ReadString(KString& s) override;
    int ReadByte(void* out) override;
    int ReadWord(void* out) override;
    int ReadLong(void* out) override;
    int ReadDouble(void* out) override;
    int Read(void* buf, int n) override;
    int ReadWords(void* buf, int n) override;
    int WriteString(const KString& s) override;
    int WriteByte(const void* in) override;
    int WriteWord(const void* in) override;
    int WriteLong(const void* in) override;
    int WriteDouble(const void* in) override;
    int Write(const void* buf, int n) override;
    int WriteWords(const void* buf, int n) override;
    int GetChar() override;
    int PutChar(int c) override;
    int ReadLine(char* buf, int nMaxCount, char terminator) override;
    int WriteLine(const char* text, char terminator) override;

    // ---- operations ----
    // Resets the list, takes the update modes, and makes the child window inside the owner's
    // window at `rect`. 1 when the window was made.
    int Attach(XWindowBase* owner, const tk::Rect& rect);
    // after null: the last line; line null: a new line from NewLine. Answers the line.
    XListerLine* InsertAfter(XListerLine* after, XListerLine* line);
    XListerLine* AppendLine() { return InsertAfter(nullptr, nullptr); }
    // before null: the first line.
    XListerLine* InsertBefore(XListerLine* before, XListerLine* line);
    // Removes first .. last inclusive (null, null: every line). Answers the line that followed
    // the range, or null.
    XListerLine* RemoveLines(XListerLine* first, XListerLine* last);
    // The line at index (from 0), null outside the list.
    XListerLine* GetLine(int32_t index);
    int32_t IndexOfLine(XListerLine* line);
    void LineRect(tk::Rect* out, int32_t index);
    // Low 16 bits: the index of the line under a point of the window; high 16 bits: the
    // remainder y mod line height. A point above the document gives index 0xFFFF.
    uint32_t LineIndexAtPoint(tk::Point p);
    XListerLine* LineAtPoint(tk::Point p);
    void LineRectAtPoint(tk::Rect* out, tk::Point p);
    void SetUpdateEachChar(bool on = true);
    void SetUpdateEachLine(bool on = true);
    void SetCurrentLine(XListerLine* line);

    XListerLine* pFirstLine = nullptr;
    XListerLine* pLastLine = nullptr;
    char szEdit[MAX_XLISTER_LINE_LENGTH] = {};
    uint16_t wColumn = 0;
    XListerLine* pCurrentLine = nullptr;
    int32_t nLines = 0;
    int32_t nLineHeight = 1;
    XListerLine* pWidestLine = nullptr;
    int32_t nMaxWidth = 0;
    tk::Window hHScroll = tk::kNullWindow;
    tk::Window hVScroll = tk::kNullWindow;
    XScroller* pScroller = nullptr;
    bool bExtentChanged = true;
    bool bUpdateEachChar = true;
    bool bUpdateEachLine = true;
    XWindowBase* pOwner = nullptr;

protected:
    // The text of a line: szEdit for the current line.
    const char* TextOf(const XListerLine* line) const;
    void FreeAllLines();
};
