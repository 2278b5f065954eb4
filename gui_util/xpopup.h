// The modal choice dialog over a choice list (type 500 records, kernel/choicelist.h).
//
// XPopup shows the entries of list `listId` in list box 3 of dialog 107, with the list's
// title as the caption: each entry as ChoiceDisplayString makes it ("12:  Ontario", a
// heading indented by two blanks), the code as the line's data. The entry of the given code
// is selected at first. OK (or a double click in the list) chooses the selected entry; an
// entry without code (a heading), or no selection, keeps the dialog open. After DoModal
// answered 1, Code() and Text() hold the chosen code and the entry's shown text.
//
// XPopupLong and XPopupString edit a value: they start from the value's code (the long, or
// the string read as a number) and, when an entry is chosen, store its code into the long,
// or its text into the string. Their stored text is the shown text without what comes up
// to three characters after a ':' and without what follows a ';'.
//
// A list that is not in the resource files leaves the dialog unusable: DoModal answers 0.
// The dialog never grows wider than its definition unless SetCharSize was called (nothing
// in the program calls it).
#pragma once

#include <cstdint>

#include "gui_util/xdialog.h"
#include "kernel/choicelist.h"
#include "platform/toolkit/strlist.h"

class KFlagType;

class XPopup : public XDialog {
public:
    XPopup(int16_t listId, int32_t code);

    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnCreate() override;
    void OnOk() override;

    // The character size used to widen the dialog to its longest line: 10 by 8.
    static void SetCharSize();

    int32_t Code() const { return mlCode; }
    const char* Text() const { return mszText; }
    int32_t SelectedIndex() const { return mlSelected; }
    const tk::StringList& Entries() const { return mslEntries; }
    int16_t Widest() const { return mnWidest; }

protected:
    // Takes the selected entry: 1 when it was chosen and the dialog ended, 0 when the
    // dialog stays open.
    int ChooseSelected();

    int32_t mlCode = -1;
    char mszText[kChoiceTextSize] = {};

private:
    void LoadList();
    void FitToList();

    int32_t mlSelected = 0;
    tk::StringList mslEntries;
    int16_t mnEntries = 0;
    int16_t mnWidest = 0;
    int16_t mnListId = 0;
    char mszTitle[kChoiceTextSize] = {};
};

class XPopupLong : public XPopup {
public:
    XPopupLong(KFlagType* value, int16_t listId);
    void OnOk() override;

private:
    KFlagType* mpValue;
};

class XPopupString : public XPopup {
public:
    XPopupString(KFlagType* value, int16_t listId);
    void OnOk() override;

private:
    KFlagType* mpValue;
};
