#include "gui_util/xdialog.h"

#include "gui_util/guires.h"
#include "platform/charset/charset.h"

bool gbUseFrench = false;

XDialog::XDialog(int16_t resId) {
    bool loaded = tk::LoadDialogDef(resId, &mDlgRes);
    if (loaded && gbUseFrench)
        TranslateControls(resId);
    // A dialog missing from the program is a programming error.
    if (!loaded)
        XRtlAssertFailed("mpDlgRes!=NULL", "xwindow", __LINE__);
    mbOk = loaded;
}

XDialog::~XDialog() = default;

void XDialog::OnClose() {
    OnCancel();
}

void XDialog::OnControl(int32_t id, tk::ControlInfo) {
    if (id == 1)
        OnOk();
    else if (id == 2)
        OnCancel();
    else if (id == 4)
        OnNo();
}

void XDialog::OnCreate() {
    SetChildrenFont(mWin);
    CenterOnParent();
}

void XDialog::OnDestroy() {}

int32_t XDialog::DoModal() {
    if (!mbOk)
        return 0;
    mbOk = CreateModalDialog(mDlgRes) != 0;
    if (!mbOk)
        XRtlAssertFailed("mbOk", "xwindow", __LINE__);
    return mlResult;
}

int32_t XDialog::Run() {
    return DoModal();
}

void XDialog::TranslateControls(int16_t resId) {
    std::string record;
    if (!GuiReadRecord(1200, static_cast<uint16_t>(resId), &record))
        return;
    ApplyDialogTexts(record, mDlgRes);
}

void XDialog::OnOk() {
    mlResult = 1;
    tk::Destroy(mWin);
}

void XDialog::OnCancel() {
    mlResult = 2;
    tk::Destroy(mWin);
}

void XDialog::OnNo() {
    mlResult = 4;
    tk::Destroy(mWin);
}

size_t ApplyDialogTexts(const std::string& record, tk::WinDef& def) {
    std::string text = record.substr(0, record.find('\0'));
    text = charset::OemToAnsi(text);
    size_t items = tk::DefItemCount(def), item = 0, used = 0, pos = 0;
    while (item < items && pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos) {
            std::string token = text.substr(pos, end - pos);
            if (static_cast<unsigned char>(token[0]) != 0x01)
                def[item].text = token;
            ++item;
            ++used;
        }
        pos = end + 1;
    }
    return used;
}
