// The two Default dialogs of the transmission set-up: a destination's fields and a modem's
// strings, each rewritten in place in the resource file by its own OK.
#include <string>

#include "efile/setup/setup.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"

namespace {

bool IsPasswordKind(uint16_t kind) {
    return kind == FIELD_BOX_PASSWORD || kind == FIELD_NUI_PASSWORD || kind == FIELD_BOX_PASSWORD_2;
}

// Searches from entry 1, so entry 0 is never returned, and gives null when no id matches. The
// pointer leads into def itself, so a change made through it alters the definition.
tk::WinDefItem* FindItem(tk::WinDef& def, int32_t id) {
    for (size_t i = 1; i < tk::DefItemCount(def); ++i) {
        if (def[i].id == id)
            return &def[i];
    }
    return nullptr;
}

std::string ControlText(tk::Window ctl, size_t limit) {
    std::string text = tk::GetTitle(ctl);
    // Cuts the text to limit bytes: with a limit of 4, "ABCDEF" becomes "ABCD", and shorter text
    // is left alone.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

}  // namespace

void RecordDefaultDialog::OnDestroy() {}

// OnOk and OnCancel are virtual calls, so OK reaches the saving code of the dialog in use.
void RecordDefaultDialog::OnControl(int32_t id, tk::ControlInfo info) {
    if (id == tk::kIdOk)
        OnOk();
    else if (id == tk::kIdCancel)
        OnCancel();
    else
        XDialog::OnControl(id, info);
}

// ---- DestinationDefaultDialog ----

DestinationDefaultDialog::DestinationDefaultDialog(uint16_t destinationId)
    : RecordDefaultDialog(DLG_DESTINATION_DEFAULT), wId(destinationId) {
    // A failed load is not reported here; DoModal finds it through IsLoaded and shows the message.
    if (!mDest.Load(wId))
        return;
    // Passwords are typed into masked edits: the flag must be in the definition before the
    // dialog is made.
    for (int row = 0; row < kRows && row < mDest.GetFieldCount(); ++row) {
        // Only the kind is needed, so the other outputs are passed as null; row picks the field
        // and also its edit, as the edit ids are consecutive.
        uint16_t kind = 0;
        mDest.NextField(&kind, nullptr, nullptr, nullptr, row);
        tk::WinDefItem* edit = FindItem(mDlgRes, DEST_EDIT_FIRST + row);
        if (edit != nullptr && IsPasswordKind(kind))
            edit->flags |= tk::kFlagPassword;
    }
}

int32_t DestinationDefaultDialog::DoModal() {
    if (!mDest.IsLoaded()) {
        KReportError(MSG_RECORD_MISSING, {static_cast<int>(wId)});
        // Callers get the same result as for a dialog that the user cancelled.
        return tk::kIdCancel;
    }
    return RecordDefaultDialog::DoModal();
}

void DestinationDefaultDialog::OnCreate() {
    // The window stays hidden while the edits are filled and resized, and appears once at the end.
    tk::SetVisible(mWin, false);
    XDialog::OnCreate();
    for (int row = 0; row < kRows && row < mDest.GetFieldCount(); ++row) {
        uint16_t label = 0, length = 0;
        std::string text;
        mDest.NextField(nullptr, &label, &length, &text, row);
        tk::Window labelCtl = GetCtl(DEST_LABEL_FIRST + row);
        tk::Window edit = GetCtl(DEST_EDIT_FIRST + row);
        // LoadResString has converted the stored text to the Windows character set already.
        tk::SetTitle(labelCtl, LoadResString(TEXT_FIELD_LABELS, label));
        tk::SetVisible(labelCtl, true);
        tk::SetTitle(edit, text);
        tk::Rect r = tk::GetOuterRect(edit);
        // Scales the edit to the field length, with 20 as full width: an edit 200 wide gets 108
        // for length 10. Multiplying first matters, since length / 20 alone would be 0 for shorter
        // fields.
        r.right = r.left + r.Width() * length / 20 + 8;
        tk::Move(edit, r);
        tk::SetVisible(edit, true);
    }
    tk::SetVisible(mWin, true);
}

void DestinationDefaultDialog::OnOk() {
    for (int row = 0; row < kRows && row < mDest.GetFieldCount(); ++row) {
        uint16_t kind = 0, length = 0;
        mDest.NextField(&kind, nullptr, &length, nullptr, row);
        // The field is set by its kind, read from the same row as the edit, and the text is cut to
        // that field's length.
        mDest.SetFieldText(kind, ControlText(GetCtl(DEST_EDIT_FIRST + row), length));
    }
    if (!mDest.Save()) {
        // The dialog stays open with the user's texts.
        KReportError(MSG_DEST_NOT_SAVED, {static_cast<int>(wId)});
        return;
    }
    XDialog::OnOk();
}

// ---- ModemDefaultDialog ----

ModemDefaultDialog::ModemDefaultDialog(uint16_t modemId)
    : RecordDefaultDialog(DLG_MODEM_DEFAULT), wId(modemId) {}

int32_t ModemDefaultDialog::DoModal() {
    // The record is loaded here and not in the constructor, so OnCreate can count on mModem being
    // filled.
    if (!mModem.Load(wId)) {
        KReportError(MSG_RECORD_MISSING, {static_cast<int>(wId)});
        return tk::kIdCancel;
    }
    return RecordDefaultDialog::DoModal();
}

void ModemDefaultDialog::OnCreate() {
    XDialog::OnCreate();
    for (int i = 0; i < ModemStrings::kStringCount; ++i)
        tk::SetTitle(GetCtl(kFirstEdit + i), mModem.GetString(i));
}

void ModemDefaultDialog::OnOk() {
    // The edits go into a newly loaded record, so mModem keeps the strings the dialog opened with
    // even when saving fails.
    ModemStrings fresh;
    if (!fresh.Load(wId)) {
        KReportError(MSG_RECORD_MISSING, {static_cast<int>(wId)});
        // Returning without XDialog::OnOk keeps the dialog open, as does the failed save below.
        return;
    }
    for (int i = 0; i < ModemStrings::kStringCount; ++i)
        fresh.SetString(i, ControlText(GetCtl(kFirstEdit + i), ModemStrings::kStringSize));
    if (!fresh.Save()) {
        KReportError(MSG_MODEM_NOT_SAVED, {static_cast<int>(wId)});
        return;
    }
    XDialog::OnOk();
}
