#include "gui_util/xclientfiledialog.h"

#include "gui_util/guires.h"
#include "kernel/datamask.h"
#include "kernel/kini.h"

namespace {

// The mask of social insurance numbers ("999 999 999").
constexpr int16_t kSinMask = 12;

}  // namespace

XClientFileDialog::XClientFileDialog(int16_t dialogId) : XFileDialog(dialogId, "*.95") {
    KString clients;
    if (ReadIniString(INI_SECTION_PATH, INI_KEY_CLIENTS, clients, "efile.ini") &&
        clients.Length() > 0) {
        SetDirectory(clients);
    }
}

int XClientFileDialog::AcceptFile(const char* path) {
    KDocHeader scratch;
    return ReadDocHeaderFile(path, &scratch);
}

void XClientFileDialog::ShowFileInfo(const char* path) {
    if (!ReadDocHeaderFile(path, &mDocHeader))
        return;
    SetCtlText(PICKER_CLIENT_NAME, mDocHeader.szName);
    KLong sin(static_cast<int32_t>(mDocHeader.dwSin));
    char text[32];
    DataToText(text, sizeof text, &sin, kSinMask, -1);
    SetCtlText(PICKER_CLIENT_SIN, text);
    SetCtlText(PICKER_CLIENT_NAME2, mDocHeader.szName2);
    SetCtlText(PICKER_CLIENT_STATUS,
               GuiLoadString(kStatusNameResType, mDocHeader.bStatus0).c_str());
}
