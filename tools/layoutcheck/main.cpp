// layoutcheck RESOURCE_DIR
// layoutcheck --width dialog|system TEXT
//
// The layout check (platform/toolkit/layoutcheck.h) over every dialog and window definition
// that the e-filing program registers, in English and then in French, measured by the
// on-screen backend (it needs a display). RESOURCE_DIR holds the program's resource files,
// efile.rse and its French twin efile.rsf.
//
// The texts are the definition's own: in English a definition's; in French its twin (id + 1000)
// when it has one, else its own translated by its text record (1200, id) as XDialog does.
// Where the program fills controls at run time, they get the widest text they can receive (a
// message box template's buttons the longest button caption (900, 1-4); the Destination Default
// labels the longest field label (30011, 1-12)) and the size they can grow to. Dialogs and the
// progress window show the shared dialog font, other windows the system font, as the program
// gives them.
//
// Prints one line per problem and exits 1 when there is any:
//   fr 30012 "Destination : valeurs par défaut" control 100 "...": text 150 x 13 in 129 x 14
// Exits 2 when the display cannot be opened or the resource files cannot be read.
//
// With --width it prints the width in pixels of TEXT (UTF-8) drawn in the shared dialog font or
// the system font: the measure the on-screen tests compare the widths the screen log gives for
// the controls' texts with.
#include <cstdio>
#include <set>
#include <string>
#include <utility>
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
#include "resources/gui/guidialogs.h"

namespace {

constexpr int32_t kFrenchOffset = 1000;
constexpr int32_t kProgressWindowId = 121;

void RegisterEverything() {
    resources::RegisterGuiDialogs();
    resources::RegisterProgramResources();
    resources::RegisterPickerDialogs();
}

bool IsMessageBoxTemplate(int32_t id) {
    return id >= 104 && id <= 106;
}

// Controls the program fills or sizes at run time: each control of the range gets the widest
// of the strings (type, firstId..lastId) when there are any, is shown, and grows by `grow`
// pixels to the right.
struct RunTime {
    int32_t dialog;
    int32_t firstCtl, lastCtl;
    uint16_t type, firstId, lastId;
    int32_t grow;
};
constexpr RunTime kRunTime[] = {
    // Destination Default: a label per field kind; an edit of width * length / 20 + 8 pixels
    // for a field of at most 20 characters.
    {30012, 100, 104, 30011, 1, 12, 0},
    {30012, 200, 204, 0, 0, 0, 8},
};

std::string Widest(uint16_t type, uint16_t first, uint16_t last, const tk::FontDesc& font) {
    std::string widest;
    for (uint16_t id = first; id <= last; ++id) {
        std::string t = GuiLoadString(type, id);
        if (tk::TextWidth(font, t) > tk::TextWidth(font, widest))
            widest = t;
    }
    return widest;
}

void ApplyRunTime(int32_t id, tk::WinDef& def, const tk::FontDesc& font) {
    for (const RunTime& r : kRunTime) {
        if (r.dialog != id)
            continue;
        const std::string text = r.type != 0 ? Widest(r.type, r.firstId, r.lastId, font) : "";
        for (size_t i = 1; i < tk::DefItemCount(def); ++i) {
            if (def[i].id < r.firstCtl || def[i].id > r.lastCtl)
                continue;
            if (r.type != 0)
                def[i].text = text;
            def[i].flags &= ~tk::kFlagHidden;
            def[i].rect.right += r.grow;
        }
    }
}

bool Load(const tk::ResourceSpec& resource, int32_t id, tk::WinDef* def) {
    return resource.kind == tk::ResourceKind::kDialog ? tk::LoadDialogDef(id, def)
                                                      : tk::LoadWindowDef(id, def);
}

// The definitions registered, by kind and id (dialogs and windows are numbered apart).
using DefIds = std::set<std::pair<tk::ResourceKind, int32_t>>;

// The problems of one definition in one language; 0 when it is not checked in it.
int CheckOne(const tk::ResourceSpec& resource, const DefIds& ids, bool french) {
    const int32_t id = resource.id;
    auto has = [&](int32_t other) { return ids.count({resource.kind, other}) != 0; };
    const bool twin = id >= 31000 && id < 32000 && has(id - kFrenchOffset);
    if (twin && !french)
        return 0;  // a French twin is checked in French only
    tk::WinDef def;
    if (!Load(resource, id, &def))
        return 0;
    if (french && !twin) {
        if (has(id + kFrenchOffset))
            return 0;  // checked as its twin
        std::string record;
        if (GuiReadRecord(1200, static_cast<uint16_t>(id), &record))
            ApplyDialogTexts(record, def);
    }
    const bool dialogFont = resource.kind == tk::ResourceKind::kDialog || id == kProgressWindowId;
    const tk::FontDesc font = dialogFont ? gDialogFont.Font() : tk::FontDesc{};
    if (IsMessageBoxTemplate(id)) {
        const std::string caption = Widest(900, 1, 4, font);
        for (size_t i = 1; i < tk::DefItemCount(def); ++i) {
            if (def[i].type == tk::WinType::kPushButton)
                def[i].text = caption;
        }
    }
    ApplyRunTime(twin ? id - kFrenchOffset : id, def, font);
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
    const bool width = argc == 4 && std::string(argv[1]) == "--width";
    if (argc != 2 && !width) {
        std::fprintf(stderr,
                     "usage: layoutcheck RESOURCE_DIR\n       layoutcheck --width dialog|system "
                     "TEXT\n");
        return 2;
    }
    if (!tk::StartBackend() || !tk::IsOnScreen()) {
        std::fprintf(stderr, "layoutcheck: the on-screen backend is needed (set DISPLAY)\n");
        return 2;
    }
    if (width) {
        std::string text;
        charset::Utf8ToAnsi(argv[3], &text);
        const bool dialog = std::string(argv[2]) == "dialog";
        std::printf("%d\n",
                    static_cast<int>(tk::TextWidth(dialog ? gDialogFont.Font() : tk::FontDesc{},
                                                   tk::ShownText(text))));
        return 0;
    }
    RegisterEverything();
    DefIds ids;
    for (const tk::ResourceSpec* resource : tk::RegisteredResources())
        ids.insert({resource->kind, resource->id});
    int problems = 0;
    for (bool french : {false, true}) {
        gbUseFrench = french;
        if (SetResourceFiles(std::string(argv[1]) + "/", {french ? "efile.rsf" : "efile.rse"},
                             "efile.ini") != 1) {
            std::fprintf(stderr, "layoutcheck: cannot read the resource files in %s\n", argv[1]);
            return 2;
        }
        for (const tk::ResourceSpec* resource : tk::RegisteredResources())
            problems += CheckOne(*resource, ids, french);
        FreeResourceFiles();
    }
    std::printf("%d definitions checked in two languages, %d problems\n",
                static_cast<int>(tk::RegisteredResources().size()), problems);
    return problems == 0 ? 0 : 1;
}
