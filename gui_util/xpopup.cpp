#include "gui_util/xpopup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/datamask.h"
#include "kernel/kflagtype.h"
#include "resources/gui/choiceids.h"
#include "resources/gui/guidialogs.h"

namespace {

// Item indexes in dialog 107.
constexpr size_t kItemDialog = 0;
constexpr size_t kItemButton1 = 1;
constexpr size_t kItemButton2 = 2;
constexpr size_t kItemList = 3;
// At most this many lines count when the list is fitted, each kLinePixels high.
constexpr int32_t kMaxFittedLines = 20;
constexpr int32_t kLinePixels = 7;

// The character size for widening: 0 by 0 until SetCharSize.
int16_t gnCharWidth = 0;
int16_t gnCharHeight = 0;

int16_t RegisteredChoiceDialog() {
    resources::RegisterGuiDialogs();
    return DLG_CHOICES;
}

void CopyText(char* out, const std::string& text) {
    const size_t n = std::min(text.size(), kChoiceTextSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The text a typed form stores: without what comes up to three characters after a ':',
// and cut at the first ';'.
void TrimChosenText(char* text) {
    std::string t = text;
    const size_t colon = t.find(':');
    if (colon != std::string::npos) {
        t.erase(0, std::min(colon + 3, t.size()));
    }
    const size_t semi = t.find(';');
    if (semi != std::string::npos) {
        t.resize(semi);
    }
    CopyText(text, t);
}

void MoveBy(tk::Window w, int32_t dx, int32_t dy, int32_t grow) {
    tk::Rect r = tk::GetOuterRect(w);
    r = tk::OffsetRect(r, dx, dy);
    r.right += grow;
    tk::Move(w, r);
}

}  // namespace

XPopup::XPopup(int16_t listId, int32_t code) : XDialog(RegisteredChoiceDialog()) {
    if (!mbOk) {
        return;
    }
    mnListId = listId;
    mlCode = code;
    mszText[0] = '\0';
    mlSelected = 0;
    LoadList();
    FitToList();
}

void XPopup::SetCharSize() {
    gnCharWidth = 10;
    gnCharHeight = 8;
}

void XPopup::LoadList() {
    KChoiceList list;
    mbOk = LoadChoiceList(static_cast<uint16_t>(mnListId), &list, true) != 0;
    CopyText(mszTitle, list.title);
    if (tk::DefItemCount(mDlgRes) > kItemDialog) {
        mDlgRes[kItemDialog].text = mszTitle;
    }
    mslEntries.Clear();
    mnEntries = 0;
    mnWidest = 0;
    for (const KChoiceEntry& e : list.entries) {
        const std::string shown = ChoiceDisplayString(list.codeWidth, e);
        mslEntries.Add(shown, e.code);
        ++mnEntries;
        mnWidest = std::max<int16_t>(mnWidest, static_cast<int16_t>(shown.size()));
    }
}

void XPopup::FitToList() {
    if (tk::DefItemCount(mDlgRes) <= kItemList) {
        return;
    }
    const int32_t lines = std::min<int32_t>(mnEntries, kMaxFittedLines);
    const int32_t diff = lines * kLinePixels - mDlgRes[kItemList].rect.Height();
    if (diff <= 0) {
        return;
    }
    mDlgRes[kItemDialog].rect.bottom += diff;
    mDlgRes[kItemList].rect.bottom += diff;
    for (size_t button : {kItemButton1, kItemButton2}) {
        mDlgRes[button].rect = tk::OffsetRect(mDlgRes[button].rect, 0, diff);
    }
}

void XPopup::OnCreate() {
    const tk::Window list = GetCtl(CHOICE_LIST);
    tk::ListAddAll(list, mslEntries);

    // Widening to the longest line, within the room the screen leaves.
    const tk::Rect screen = tk::GetClientRect(tk::ScreenWindow());
    const tk::Rect dialog = tk::GetOuterRect(mWin);
    const tk::Rect box = tk::GetOuterRect(list);
    const int32_t need = static_cast<int32_t>(mnWidest) * gnCharWidth;
    if (box.Width() < need) {
        const int32_t grow = std::min(need - box.Width(), screen.Width() - dialog.Width());
        if (grow > 0) {
            MoveBy(mWin, 0, 0, grow);
            MoveBy(list, 0, 0, grow);
            MoveBy(GetCtl(tk::kIdOk), grow / 3, 0, 0);
            MoveBy(GetCtl(tk::kIdCancel), 2 * grow / 3, 0, 0);
        }
    }

    if (mlCode != -1) {
        for (size_t i = 0; i < mslEntries.Count(); ++i) {
            if (mslEntries.At(i)->data == mlCode) {
                mlSelected = static_cast<int32_t>(i);
                break;
            }
        }
    }
    tk::ListSetSel(list, mlSelected, true);
    XDialog::OnCreate();
    tk::SetFont(list, tk::FixedFont(), false);
    tk::SetVisible(mWin, true);
    tk::SetFocus(list);
}

void XPopup::OnControl(int32_t id, tk::ControlInfo info) {
    if (id == CHOICE_LIST && info.dblClick) {
        OnOk();
        return;
    }
    XDialog::OnControl(id, info);
}

int XPopup::ChooseSelected() {
    const int32_t index = tk::ListGetSelIndex(GetCtl(CHOICE_LIST));
    const tk::StringListEntry* entry =
        index >= 0 ? mslEntries.At(static_cast<size_t>(index)) : nullptr;
    if (!entry) {
        return 0;  // nothing selected
    }
    mlSelected = index;
    mlCode = entry->data;
    if (mlCode < 0) {
        return 0;  // a heading
    }
    GetPopupText(mszText, static_cast<int16_t>(mlCode), mnListId);
    XDialog::OnOk();
    return 1;
}

void XPopup::OnOk() {
    ChooseSelected();
}

XPopupLong::XPopupLong(KFlagType* value, int16_t listId) : XPopup(listId, -1), mpValue(value) {
    if (value->GetType() == KFlagType::isLong) {
        mlCode = static_cast<const KLong*>(value)->GetValue();
    }
}

void XPopupLong::OnOk() {
    if (!ChooseSelected()) {
        return;
    }
    TrimChosenText(mszText);
    if (mpValue->GetType() == KFlagType::isLong) {
        *static_cast<KLong*>(mpValue) = Code();
    }
}

XPopupString::XPopupString(KFlagType* value, int16_t listId) : XPopup(listId, -1), mpValue(value) {
    if (value->GetType() == KFlagType::isString) {
        mlCode = Atol32(*static_cast<const KString*>(value));
    }
}

void XPopupString::OnOk() {
    if (!ChooseSelected()) {
        return;
    }
    TrimChosenText(mszText);
    if (mpValue->GetType() == KFlagType::isString) {
        *static_cast<KString*>(mpValue) = KString(mszText);
    }
}
