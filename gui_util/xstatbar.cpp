/*
 * Shows a row of text items along the bottom edge of a parent window, with the items described by
 * a binary resource. LoadLayout parses the record into mItems, ItemRect derives each position from
 * the stored widths, and OnUpdate draws the items one by one. Callers name an item by its id,
 * which IndexOf turns into a position in mItems. SelectText and SetText change the stored state
 * and only invalidate the item, so the new text appears at the next update.
 */
#include "gui_util/xstatbar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kernel/kassert.h"
#include "kernel/kresource.h"
#include "platform/charset/charset.h"
#include "platform/toolkit/draw.h"

namespace {

// A bounded reader over the record's bytes: every read past the end fails.
class Reader {
public:
    // Keeps a reference to the bytes, so the vector must outlive the reader and must not be
    // resized meanwhile.
    explicit Reader(const std::vector<unsigned char>& b) : b_(b) {}
    bool U8(uint8_t* v) {
        if (pos_ + 1 > b_.size())
            return false;
        *v = b_[pos_++];
        return true;
    }
    // The low byte comes first: 0x34 0x12 reads as 0x1234. A failed read changes neither the
    // position nor the target.
    bool U16(uint16_t* v) {
        if (pos_ + 2 > b_.size())
            return false;
        *v = static_cast<uint16_t>(b_[pos_] | (b_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    // A NUL-terminated text: at most `max` characters kept, the rest read on to the NUL.
    bool Text(char* out, size_t max) {
        size_t n = 0;
        while (pos_ < b_.size() && b_[pos_] != 0) {
            if (n < max)
                out[n++] = static_cast<char>(b_[pos_]);
            // The position moves on even when a character is dropped, so the next field starts
            // right after the NUL.
            ++pos_;
        }
        out[n] = '\0';
        if (pos_ >= b_.size())
            return false;  // no NUL before the end
        ++pos_;
        charset::OemToAnsiInPlace(out, n);
        return true;
    }

private:
    const std::vector<unsigned char>& b_;
    size_t pos_ = 0;
};

constexpr size_t kStoredTextLength = 79;

bool ReadEntry(Reader& r, XStatBarEntry* e) {
    // The id comes before the text in the record, and the text is not read if the id is cut off.
    return r.U16(&e->wTextId) && r.Text(e->szText, kStoredTextLength);
}

}  // namespace

XStatBar::XStatBar(tk::Window parent, uint16_t layoutId) : mLayoutId(layoutId) {
    tk::WinType type = parent == tk::ScreenWindow() ? tk::WinType::kDocument : tk::WinType::kChild;
    // The rectangle is provisional, so the window starts hidden; OnCreate gives it its place and
    // then shows it.
    CreateWin(type, {0, 0, 100, 100}, nullptr, 0, parent, tk::kFlagHidden | tk::kFlagNoFocus);
}

XStatBar::~XStatBar() {
    FreeItems();
}

tk::Rect XStatBar::ParentClient() {
    return tk::GetClientRect(mParentWin);
}

void XStatBar::OnCreate() {
    tk::SetBrush(mWin, tk::Brush{mBackColor, tk::BrushKind::kSolid});
    // The font must be set before the metrics are read, and also before LoadLayout, which measures
    // text to scale the item widths.
    tk::SetFontFamily(mWin, tk::FontFamily::kHelvetica);
    tk::SetFontSize(mWin, 10);
    tk::FontMetrics m = tk::GetWindowFontMetrics(mWin);
    mAscent = m.ascent;
    mDescent = m.descent;
    tk::Rect p = ParentClient();
    // Two pixels above and below the text on average: ascent 10 and descent 3 give a height of 17.
    int32_t height = mAscent + mDescent + 4;
    Move({p.left, p.bottom - height, p.right, p.bottom});
    tk::SetVisible(mWin, true);
    LoadLayout(mLayoutId);
}

void XStatBar::OnFocus(bool) {}

void XStatBar::FreeItems() {
    // Swapping with an empty vector also frees the storage, which clear() need not do.
    std::vector<XStatBarItem>().swap(mItems);
}

// The record is a count byte, then for each item an id, a type byte and a flag byte, followed for
// text items by an optional width and the texts. It is parsed into a local list that replaces
// mItems at the end. A missing resource gives an empty bar, and a record that breaks off keeps the
// items read completely before that point.
void XStatBar::LoadLayout(uint16_t layoutId) {
    try {
        std::vector<XStatBarItem> items;
        uint32_t size = 0;
        FILE* f = OpenResource(700, layoutId, &size);
        std::vector<unsigned char> bytes;
        if (f != nullptr) {
            bytes.resize(size);
            size_t got = size > 0 ? std::fread(bytes.data(), 1, size, f) : 0;
            std::fclose(f);
            // After a short read only the bytes really read stay, so the reader cannot take the
            // zero filling for data.
            bytes.resize(got);
        }
        Reader r(bytes);
        uint8_t count = 0;
        int32_t unit = tk::GetTextWidth(mWin, "WII");
        if (r.U8(&count)) {
            for (uint8_t i = 0; i < count; ++i) {
                XStatBarItem item;
                if (!r.U16(&item.wId) || !r.U8(&item.bType) || !r.U8(&item.bFlag))
                    break;
                bool ok = true;
                if (item.bType == SB_TEXT_ITEM) {
                    // An item that resizes has no width in the record, so reading one would put
                    // all later fields out of step.
                    if ((item.bFlag & SBF_RESIZE) == 0) {
                        uint16_t units = 0;
                        ok = r.U16(&units);
                        // Widths are stored in halves of the width of "WII": 10 units with a
                        // measured width of 21 give 105 pixels.
                        item.nWidth = units * unit / 2;
                    }
                    // The multiple-text flag wins over the single-text flag when both are set;
                    // GetText and GetTextId test them in the same order.
                    if (ok && (item.bFlag & SBTF_MULTIPLE_TEXT) != 0) {
                        uint8_t m = 0;
                        ok = r.U8(&m);
                        for (uint8_t k = 0; ok && k < m; ++k) {
                            XStatBarEntry e;
                            ok = ReadEntry(r, &e);
                            if (ok)
                                item.entries.push_back(e);
                        }
                        item.bCurrent = item.entries.empty() ? SB_NO_ENTRY : 0;
                    } else if (ok && (item.bFlag & SBTF_SINGLE_TEXT) != 0) {
                        ok = ReadEntry(r, &item.single);
                    }
                }
                // A broken item ends the parsing, since the start of the next one can no longer be
                // found.
                if (!ok)
                    break;
                items.push_back(std::move(item));
            }
        }
        mItems.swap(items);
    } catch (const std::bad_alloc&) {
        std::exit(1);
    }
}

void XStatBar::OnCommand(int32_t tag, bool, bool) {
    if (tag != kReloadCommand)
        return;
    tk::SetBusyCursor();
    std::vector<XStatBarItem> old;
    // The old items are kept aside so that each item's current entry can be carried over. Single
    // texts are not carried over: one set by SetText gives way to the record's.
    old.swap(mItems);
    LoadLayout(mLayoutId);
    // Items are matched by position and not by id, and only where both old and new hold several
    // texts.
    for (size_t i = 0; i < mItems.size() && i < old.size(); ++i) {
        XStatBarItem& now = mItems[i];
        if ((now.bFlag & SBTF_MULTIPLE_TEXT) == 0 || (old[i].bFlag & SBTF_MULTIPLE_TEXT) == 0)
            continue;
        // An entry index the new item does not have leaves it without a current entry.
        now.bCurrent = old[i].bCurrent < now.entries.size() ? old[i].bCurrent : SB_NO_ENTRY;
    }
    tk::InvalidateRect(mWin, nullptr);
}

// ---- layout ----

tk::Rect XStatBar::ItemRect(int32_t index) {
    tk::Rect client = tk::GetClientRect(mWin);
    int32_t count = static_cast<int32_t>(mItems.size());
    if (index < 0 || index >= count)
        return {};
    int32_t end = client.right - 7;
    int32_t start = end;
    for (int32_t i = count - 1; i >= index; --i) {
        const XStatBarItem& item = mItems[static_cast<size_t>(i)];
        bool resize = (item.bFlag & SBF_RESIZE) != 0;
        if (i != count - 1)
            end = start - 1 - (resize ? 7 : 4);
        // A resizing item takes all the room to the left margin, so an item before it would end at
        // client.left + 3 or less.
        start = resize ? client.left + 8 : end - item.nWidth;
        // In a narrow window the start could pass the end; the width then becomes 0 and DrawItem
        // skips the item.
        start = std::min(start, end);
    }
    return {start, client.top + 3, end, client.bottom - 3};
}

int32_t XStatBar::IndexOf(uint16_t itemId) {
    size_t bItemCounter = 0;
    size_t bNumberOfItem = mItems.size();
    // With duplicate ids the first item is found.
    while (bItemCounter < bNumberOfItem && mItems[bItemCounter].wId != itemId)
        ++bItemCounter;
    if (!KCHECK(bItemCounter != bNumberOfItem))
        return -1;
    return static_cast<int32_t>(bItemCounter);
}

// ---- drawing ----

void XStatBar::OnUpdate(tk::Rect) {
    tk::ClearWindow(mWin, mBackColor);
    tk::Rect client = tk::GetClientRect(mWin);
    tk::SaveDrawTools(mWin);
    tk::SetPen(mWin, tk::Pen{tk::kWhite, 1, false});
    tk::DrawLine(mWin, {client.left, client.top}, {client.right, client.top});
    tk::RestoreDrawTools(mWin);
    for (size_t i = 0; i < mItems.size(); ++i)
        DrawItem(mItems[i].wId);
}

void XStatBar::DrawFrame(const tk::Rect& r) {
    tk::SaveDrawTools(mWin);
    // Dark lines at the top and left with white ones at the bottom and right make the item look
    // sunken. The bottom and right edges lie outside the rectangle, hence the - 1.
    tk::SetPen(mWin, tk::Pen{tk::kDarkGray, 1, false});
    tk::DrawLine(mWin, {r.left, r.top}, {r.right, r.top});
    tk::DrawLine(mWin, {r.left, r.top}, {r.left, r.bottom});
    tk::SetPen(mWin, tk::Pen{tk::kWhite, 1, false});
    tk::DrawLine(mWin, {r.left, r.bottom - 1}, {r.right, r.bottom - 1});
    tk::DrawLine(mWin, {r.right - 1, r.top}, {r.right - 1, r.bottom});
    tk::RestoreDrawTools(mWin);
}

void XStatBar::DrawItem(uint16_t itemId) {
    int32_t index = IndexOf(itemId);
    if (index < 0)
        return;
    tk::Rect r = ItemRect(index);
    if (r.Width() <= 0)
        return;
    const XStatBarItem& item = mItems[static_cast<size_t>(index)];
    if ((item.bFlag & SBF_NOFRAME) == 0)
        DrawFrame({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
    tk::SetClip(mWin, &r);
    tk::FillRect(mWin, r, mBackColor);
    const char* text = item.bType == SB_TEXT_ITEM ? GetText(itemId) : nullptr;
    if (text != nullptr) {
        tk::SetForeColor(mWin, mTextColor);
        // The text is placed by its baseline, so the descent is kept free below it.
        tk::DrawText(mWin, r.left + 1, r.bottom - mDescent, text);
    }
    tk::SetClip(mWin, nullptr);
}

void XStatBar::RedrawItem(uint16_t itemId) {
    int32_t index = IndexOf(itemId);
    if (index < 0)
        return;
    tk::Rect r = ItemRect(index);
    tk::InvalidateRect(mWin, &r);
}

void XStatBar::Reposition() {
    // The height set in OnCreate is kept; only the position and the width follow the parent.
    int32_t height = tk::GetClientRect(mWin).Height();
    tk::Rect p = ParentClient();
    Move({p.left, p.bottom - height, p.right, p.bottom});
    tk::InvalidateRect(mWin, nullptr);
}

// ---- texts ----

const char* XStatBar::GetText(uint16_t itemId) {
    int32_t index = IndexOf(itemId);
    if (index < 0)
        return nullptr;
    const XStatBarItem& item = mItems[static_cast<size_t>(index)];
    if ((item.bFlag & SBTF_MULTIPLE_TEXT) != 0) {
        return item.bCurrent < item.entries.size() ? item.entries[item.bCurrent].szText : nullptr;
    }
    if ((item.bFlag & SBTF_SINGLE_TEXT) != 0)
        return item.single.szText;
    return nullptr;
}

// The wider return type leaves -1 free to mean no text, since every 16-bit id fits beside it.
int32_t XStatBar::GetTextId(uint16_t itemId) {
    int32_t index = IndexOf(itemId);
    if (index < 0)
        return -1;
    const XStatBarItem& item = mItems[static_cast<size_t>(index)];
    if ((item.bFlag & SBTF_MULTIPLE_TEXT) != 0) {
        return item.bCurrent < item.entries.size() ? item.entries[item.bCurrent].wTextId : -1;
    }
    if ((item.bFlag & SBTF_SINGLE_TEXT) != 0)
        return item.single.wTextId;
    return -1;
}

void XStatBar::SelectText(uint16_t itemId, uint16_t textId) {
    int32_t index = IndexOf(itemId);
    if (index < 0)
        return;
    XStatBarItem& item = mItems[static_cast<size_t>(index)];
    // The first entry with the id becomes current; an unknown text id changes nothing and causes
    // no repaint.
    for (size_t k = 0; k < item.entries.size(); ++k) {
        if (item.entries[k].wTextId == textId) {
            // The cast loses nothing, because the record counts an item's entries in one byte.
            item.bCurrent = static_cast<uint8_t>(k);
            RedrawItem(itemId);
            return;
        }
    }
}

// Writes the item's single text, whatever its flags; an item with several texts goes on showing
// its current entry.
void XStatBar::SetText(uint16_t itemId, const char* text) {
    int32_t index = IndexOf(itemId);
    if (index < 0)
        return;
    char* out = mItems[static_cast<size_t>(index)].single.szText;
    // A null text counts as empty and a longer one is cut to SB_TEXT_LENGTH characters, so the
    // buffer needs one more for the terminator.
    size_t n = text != nullptr ? strnlen(text, SB_TEXT_LENGTH) : 0;
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = '\0';
    RedrawItem(itemId);
}
