// layoutcheck RESOURCE_DIR
//
// The layout check (platform/toolkit/layoutcheck.h) over every dialog and window definition
// that the e-filing program registers, in English and then in French, measured by the
// on-screen backend (it needs a display). RESOURCE_DIR holds the program's resource files,
// efile.rse and its French twin efile.rsf.
//
// The texts are those the program shows before any run-time text is filled in: in English a
// definition's own; in French its twin (id + 1000) when it has one, else its own translated by
// its text record (1200, id) as XDialog does. A message box template's buttons get the longest
// of the button captions (900, 1-4). Dialogs and the progress window show the shared dialog
// font, other windows the system font, as the program gives them.
//
// Prints one line per problem and exits 1 when there is any:
//   fr 30012 "Destination : valeurs par défaut" control 100 "...": text 150 x 13 in 129 x 14
// Exits 2 when the display cannot be opened or the resource files cannot be read.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "gui_util/guires.h"
#include "gui_util/xdialog.h"
#include "gui_util/xwindow.h"
#include "kernel/kresource.h"
#include "platform/charset/charset.h"
#include "platform/toolkit/fltk/start.h"
#include "platform/toolkit/layoutcheck.h"
#include "platform/toolkit/toolkit.h"
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/pickers.h"

namespace resources {
extern const tk::ResourceSpec kChoiceDialog;
extern const tk::ResourceSpec kProgressWindow;
}  // namespace resources

namespace {

constexpr int32_t kFrenchOffset = 1000;
constexpr int32_t kProgressWindowId = 121;

void RegisterEverything() {
    resources::RegisterProgramResources();
    resources::RegisterPickerDialogs();
    static const tk::ResourceSpec* const gui[] = {&resources::kChoiceDialog,
                                                  &resources::kProgressWindow};
    tk::RegisterResources(gui, 2);
}

bool IsMessageBoxTemplate(int32_t id) {
    return id >= 104 && id <= 106;
}

bool Load(const tk::ResourceSpec& spec, int32_t id, tk::WinDef* def) {
    return spec.kind == tk::ResourceKind::kDialog ? tk::LoadDialogDef(id, def)
                                                  : tk::LoadWindowDef(id, def);
}

std::string LongestCaption() {
    std::string longest;
    for (uint16_t id = 1; id <= 4; ++id) {
        std::string c = GuiLoadString(900, id);
        if (tk::TextWidth(gDialogFont.Font(), c) > tk::TextWidth(gDialogFont.Font(), longest))
            longest = c;
    }
    return longest;
}

// The problems of one definition in one language; 0 when it is not checked in it.
int CheckOne(const tk::ResourceSpec& spec, const std::set<int32_t>& ids, bool french) {
    int32_t id = spec.id;
    const bool twin = id >= 31000 && id < 32000 && ids.count(id - kFrenchOffset) != 0;
    if (twin != french)
        return 0;  // each language checks its own definitions
    tk::WinDef def;
    if (!Load(spec, id, &def))
        return 0;
    if (french && !twin) {
        if (ids.count(id + kFrenchOffset) != 0)
            return 0;  // checked as its twin
        std::string record;
        if (GuiReadRecord(1200, static_cast<uint16_t>(id), &record))
            ApplyDialogTexts(record, def);
    }
    if (IsMessageBoxTemplate(id)) {
        const std::string caption = LongestCaption();
        for (size_t i = 1; i < tk::DefItemCount(def); ++i) {
            if (def[i].type == tk::WinType::kPushButton)
                def[i].text = caption;
        }
    }
    const bool dialogFont = spec.kind == tk::ResourceKind::kDialog || id == kProgressWindowId;
    const tk::FontDesc font = dialogFont ? gDialogFont.Font() : tk::FontDesc{};
    int count = 0;
    for (const tk::LayoutProblem& p : tk::CheckLayout(tk::LayoutOfDefinition(def, font))) {
        std::string line = std::string(french ? "fr " : "en ") + std::to_string(id) + " \"" +
                           def[0].text + "\" " + tk::DescribeProblem(p);
        std::printf("%s\n", charset::AnsiToUtf8(line).c_str());
        ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layoutcheck RESOURCE_DIR\n");
        return 2;
    }
    if (!tk::StartBackend() || !tk::IsOnScreen()) {
        std::fprintf(stderr, "layoutcheck: the on-screen backend is needed (set DISPLAY)\n");
        return 2;
    }
    RegisterEverything();
    std::set<int32_t> ids;
    for (const tk::ResourceSpec* spec : tk::RegisteredResources())
        ids.insert(spec->id);
    int problems = 0;
    for (bool french : {false, true}) {
        gbUseFrench = french;
        if (SetResourceFiles(std::string(argv[1]) + "/", {french ? "efile.rsf" : "efile.rse"},
                             "efile.ini") != 1) {
            std::fprintf(stderr, "layoutcheck: cannot read the resource files in %s\n", argv[1]);
            return 2;
        }
        for (const tk::ResourceSpec* spec : tk::RegisteredResources())
            problems += CheckOne(*spec, ids, french);
        FreeResourceFiles();
    }
    std::printf("%d definitions checked in two languages, %d problems\n",
                static_cast<int>(tk::RegisteredResources().size()), problems);
    return problems == 0 ? 0 : 1;
}
