// The program the on-screen smoke test drives with xdotool (backend chosen at start-up).
//   gui_smoke RESOURCE_DIR          one message box; prints "result N"
//   gui_smoke RESOURCE_DIR --task   the task window with its menu bar, a document window
//                                   holding a painted child window, and a modeless
//                                   dialog of standard controls;
//                                   the key q ends it; prints "task done, list
//                                   selection N, child key K" (the entry last chosen in
//                                   the list, the last key the painted window got)
#include <cstdio>
#include <cstring>
#include <string>

#include "gui_util/msgbox.h"
#include "kernel/kresource.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/fltk/start.h"

namespace {

const tk::MenuItemSpec kMenuItems[] = {{1100, "&File", 0, false}, {1110, "&Receive...", 1, false},
                                       {0, nullptr, 1, false},    {1140, "E&xit", 1, false},
                                       {1200, "&View", 0, false}, {1210, "&Batch List...", 1, true},
                                       {0, nullptr, -1, false}};
const tk::MenuSpec kMenu{9700, kMenuItems};

const tk::ItemSpec kControls[] = {
    {tk::WinType::kDialog, 9701, 360, 120, 260, 230, "Controls", tk::kFlagCaption, 0, 0},
    {tk::WinType::kListBox, 10, 10, 10, 120, 90, "", 0, 0, 0},
    {tk::WinType::kGroupBox, 11, 140, 10, 110, 70, "Port", 0, 0, 0},
    {tk::WinType::kRadioButton, 12, 150, 30, 90, 18, "1", 0, 0, 0},
    {tk::WinType::kRadioButton, 13, 150, 52, 90, 18, "2", 0, 0, 0},
    {tk::WinType::kCheckBox, 14, 10, 110, 150, 20, "Zerbin", 0, 0, 0},
    {tk::WinType::kStatic, 15, 10, 140, 80, 20, "Mot de passe :", 0, 0, 0},
    {tk::WinType::kEdit, 16, 100, 140, 150, 22, "secret", tk::kFlagPassword, 0, 0},
    {tk::WinType::kPushButton, 1, 40, 190, 80, 26, "OK", tk::kFlagDefault, 0, 0},
    {tk::WinType::kPushButton, 2, 140, 190, 80, 26, "Annuler", 0, 0, 0},
    {tk::WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const tk::ResourceSpec kControlsDialog{tk::ResourceKind::kDialog, 9701, tk::Units::kPixels,
                                       kControls};

int32_t gChildKey = 0;

int32_t ChildHandler(tk::Window w, tk::Event* ev) {
    if (ev->type == tk::E_CHAR) {
        if (ev->chr.ch == 'q')
            tk::DestroyApplication();
        else
            gChildKey = ev->chr.ch;
    }
    if (ev->type != tk::E_UPDATE)
        return 0;
    tk::ClearWindow(w, tk::kLightGray);
    tk::SetDrawFont(w, tk::FontDesc{tk::FontFamily::kHelvetica, 10, tk::kPlain});
    tk::FontMetrics m = tk::GetWindowFontMetrics(w);
    for (int i = 0; i < 8; ++i) {
        std::string line =
            "F\xE9"
            "d\xE9ral " +
            std::to_string(i + 1) + " - ligne de la liste";
        tk::DrawText(w, 6, 6 + m.ascent + i * m.Height(), line);
    }
    tk::SetBrush(w, {tk::kBlue, tk::BrushKind::kSolid});
    tk::SetPen(w, {tk::kBlack, 1, false});
    tk::DrawRect(w, {6, 140, 120, 160});
    return 0;
}

int32_t gListSelection = -1;

int32_t ControlsHandler(tk::Window w, tk::Event* ev) {
    if (ev->type == tk::E_CONTROL && ev->ctl.id == 10)
        gListSelection = tk::ListGetSelIndex(tk::GetControl(w, 10));
    return 0;
}

int32_t TaskHandler(tk::Window w, tk::Event* ev) {
    if (ev->type == tk::E_CREATE) {
        tk::Window doc = tk::CreateWin(tk::WinType::kDocument, {20, 40, 330, 250}, "Liste des lots",
                                       0, w, 0, nullptr, nullptr);
        tk::CreateWin(tk::WinType::kChild, {0, 0, 310, 210}, "list", 0, doc, 0, ChildHandler,
                      nullptr);
        tk::Window dlg = tk::CreateDialogRes(9701, false, ControlsHandler, nullptr);
        tk::Window list = tk::GetControl(dlg, 10);
        for (const char* e : {"Qu\xE9"
                              "bec",
                              "Ontario", "Manitoba", "Alberta"})
            tk::ListAdd(list, -1, e);
        tk::ListSetSel(list, 1, true);
        tk::SetChecked(tk::GetControl(dlg, 13), true);
        tk::SetChecked(tk::GetControl(dlg, 14), true);
        SetChildrenFont(dlg);
    } else if (ev->type == tk::E_CHAR && ev->chr.ch == 'q') {
        tk::DestroyApplication();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_smoke RESOURCE_DIR [--task]\n");
        return 2;
    }
    if (!tk::StartBackend())
        return 3;
    SetResourceFiles(std::string(argv[1]) + "/", {"smoke.rse"}, "smoke");
    if (argc > 2 && std::strcmp(argv[2], "--task") == 0) {
        static const tk::MenuSpec* menus[] = {&kMenu};
        static const tk::ResourceSpec* dialogs[] = {&kControlsDialog};
        tk::RegisterMenus(menus, 1);
        tk::RegisterResources(dialogs, 1);
        tk::AppConfig config;
        config.menuBarId = 9700;
        config.title = "Smoke task";
        config.taskHandler = TaskHandler;
        tk::RunApplication(config);
        std::printf("task done, list selection %d, child key %d\n",
                    static_cast<int>(gListSelection), static_cast<int>(gChildKey));
    } else {
        int result = MsgBoxYesNo(100, {12});
        std::printf("result %d\n", result);
    }
    std::fflush(stdout);
    FreeResourceFiles();
    return 0;
}
