// XStatBar: a status bar along the bottom edge of its parent, divided into framed items laid
// out from the right, each showing one text. The layout comes from a resource record of type
// 700, read in this order (numbers little-endian):
//   u8 number of items n, then n items:
//     u16 id, u8 type, u8 flags
//     for a text item (type 1) without SBF_RESIZE: u16 width, in units of half the pixel
//       width of "WII" in the bar's font (rounded down)
//     for a text item with SBTF_MULTIPLE_TEXT: u8 number of entries m, then m times
//       {u16 text id, text}; with SBTF_SINGLE_TEXT instead: u16 text id, text
//   a text is at most 79 characters and a NUL, in the DOS character set (converted to the
//   Windows set); longer texts are cut to 79 and read on to their NUL.
// Items of other types carry only id, type and flags. A record that ends early keeps the items
// read whole before the end. A multiple-text item starts with entry 0 current (none when it
// has no entries).
//
// Placement: the last item ends 7 pixels left of the client area's right edge; each other item
// ends 5 pixels left of the start of the item to its right (8 when it has SBF_RESIZE); an
// item starts its width left of its end, an SBF_RESIZE item 8 pixels from the left edge, never
// right of its end; every item spans 3 pixels below the top to 3 above the bottom.
//
// Command 600 reloads the layout and keeps each multiple-text item's current entry (by
// position). Every member taking an item id requires the id to exist (kernel assertion
// "bItemCounter != bNumberOfItem"); where the check cannot stop the program it does nothing.
// Out of memory ends the program with exit code 1.
#pragma once

#include <cstdint>
#include <vector>

#include "gui_util/xwindow.h"

inline constexpr uint8_t SBF_RESIZE = 1;
inline constexpr uint8_t SBF_NOFRAME = 2;
inline constexpr uint8_t SBTF_MULTIPLE_TEXT = 4;
inline constexpr uint8_t SBTF_SINGLE_TEXT = 8;
inline constexpr uint8_t SB_TEXT_ITEM = 1;
inline constexpr uint8_t SB_NO_ENTRY = 255;
// A text holds at most this many characters (and a NUL).
inline constexpr int SB_TEXT_LENGTH = 80;

struct XStatBarEntry {
    uint16_t wTextId = 0;
    char szText[SB_TEXT_LENGTH + 1] = {};
};

struct XStatBarItem {
    uint16_t wId = 0;
    uint8_t bType = 0;
    uint8_t bFlag = 0;
    int32_t nWidth = 0;  // pixels
    // SBTF_MULTIPLE_TEXT
    uint8_t bCurrent = SB_NO_ENTRY;
    std::vector<XStatBarEntry> entries;
    // SBTF_SINGLE_TEXT
    XStatBarEntry single;
};

class XStatBar : public XWindow {
public:
    static constexpr int32_t kReloadCommand = 600;

    // Makes the bar's window (hidden until OnCreate has placed it) inside `parent`.
    XStatBar(tk::Window parent, uint16_t layoutId);
    ~XStatBar() override;

    void OnCommand(int32_t tag, bool shift, bool control) override;
    void OnCreate() override;
    void OnFocus(bool active) override;
    void OnUpdate(tk::Rect rect) override;

    // Replaces the items by those of record (700, layoutId); no items when there is none.
    void LoadLayout(uint16_t layoutId);
    tk::Rect ItemRect(int32_t index);
    void DrawItem(uint16_t itemId);
    void DrawFrame(const tk::Rect& r);
    // Null when the item has no current text.
    const char* GetText(uint16_t itemId);
    // -1 when the item has no current text id.
    int32_t GetTextId(uint16_t itemId);
    void SelectText(uint16_t itemId, uint16_t textId);
    void SetText(uint16_t itemId, const char* text);
    void RedrawItem(uint16_t itemId);
    void Reposition();
    void FreeItems();

    const std::vector<XStatBarItem>& Items() const { return mItems; }
    int32_t Ascent() const { return mAscent; }
    int32_t Descent() const { return mDescent; }

private:
    // The index of the item, or -1 after the assertion.
    int32_t IndexOf(uint16_t itemId);
    tk::Rect ParentClient();

    std::vector<XStatBarItem> mItems;
    uint16_t mLayoutId;
    int32_t mAscent = 0;
    int32_t mDescent = 0;
    tk::Color mBackColor = tk::kLightGray;
    tk::Color mTextColor = tk::kBlack;
};
