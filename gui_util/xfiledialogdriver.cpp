/*
 * Drives a picker dialog through the headless toolkit and reads back what it shows. Each call
 * looks the control up by its id from the dialog window, so the driver keeps no state but that
 * window. Entries are found by their text and then acted on by index. An action answers true only
 * when the entry was found and each input step was taken.
 */
#include "gui_util/xfiledialogdriver.h"

#include "gui_util/xfiledialogids.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"

namespace {

std::vector<std::string> Entries(tk::Window list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < tk::ListCount(list); ++i)
        out.push_back(tk::ListGetText(list, i));
    return out;
}

}  // namespace

// The comparison is exact, case included, and the first of several equal entries wins. Callers
// test for the -1 before they send any input.
int32_t XFileDialogDriver::IndexOf(tk::Window list, std::string_view text) {
    for (int32_t i = 0; i < tk::ListCount(list); ++i) {
        if (tk::ListGetText(list, i) == text)
            return i;
    }
    return -1;
}

std::vector<std::string> XFileDialogDriver::Files() const {
    return Entries(tk::GetControl(mDialog, PICKER_FILES));
}
std::vector<std::string> XFileDialogDriver::Directories() const {
    return Entries(tk::GetControl(mDialog, PICKER_DIRS));
}
std::vector<std::string> XFileDialogDriver::Chosen() const {
    return Entries(tk::GetControl(mDialog, PICKER_CHOSEN));
}
std::string XFileDialogDriver::Directory() const {
    return Text(PICKER_DIRECTORY);
}
std::string XFileDialogDriver::Caption() const {
    return tk::GetTitle(mDialog);
}
std::string XFileDialogDriver::Text(int32_t id) const {
    return tk::GetTitle(tk::GetControl(mDialog, id));
}

bool XFileDialogDriver::Select(std::string_view name) {
    const tk::Window list = tk::GetControl(mDialog, PICKER_FILES);
    const int32_t index = IndexOf(list, name);
    return index >= 0 && tk::headless::SelectListItem(list, index, false);
}

bool XFileDialogDriver::Choose(std::string_view name, bool byDoubleClick) {
    const tk::Window list = tk::GetControl(mDialog, PICKER_FILES);
    const int32_t index = IndexOf(list, name);
    if (index < 0)
        return false;
    if (byDoubleClick)
        return tk::headless::SelectListItem(list, index, true);
    // Selection comes first because Add works on the entry selected in the list; if the selection
    // is refused, the button is never pressed.
    return tk::headless::SelectListItem(list, index, false) && Press(PICKER_ADD);
}

bool XFileDialogDriver::Enter(std::string_view entry) {
    const tk::Window list = tk::GetControl(mDialog, PICKER_DIRS);
    const int32_t index = IndexOf(list, entry);
    return index >= 0 && tk::headless::SelectListItem(list, index, true);
}

bool XFileDialogDriver::SelectChosen(int32_t index) {
    return tk::headless::SelectListItem(tk::GetControl(mDialog, PICKER_CHOSEN), index, false);
}

bool XFileDialogDriver::Remove(int32_t index, bool byDoubleClick) {
    const tk::Window list = tk::GetControl(mDialog, PICKER_CHOSEN);
    if (byDoubleClick)
        return tk::headless::SelectListItem(list, index, true);
    // As in Choose, the button acts on the selection, so a refused index stops here and removes
    // nothing.
    return SelectChosen(index) && Press(PICKER_REMOVE);
}

bool XFileDialogDriver::Focus(int32_t id) {
    const tk::Window ctl = tk::GetControl(mDialog, id);
    if (ctl == tk::kNullWindow)
        return false;
    tk::SetFocus(ctl);
    // The focus is read back because the request alone proves nothing: a control that did not take
    // it gives false, and Press then sends no click.
    return tk::GetFocus() == ctl;
}

bool XFileDialogDriver::Press(int32_t id) {
    return Focus(id) && tk::headless::Click(tk::GetControl(mDialog, id));
}

bool XFileDialogDriver::PressEnter() {
    // The null window names no target, so the key goes where the focus is; a test sets that with
    // Focus beforehand.
    return tk::headless::Key(tk::kNullWindow, tk::K_ENTER);
}

bool XFileDialogDriver::PressEscape() {
    return tk::headless::Key(tk::kNullWindow, tk::K_ESC);
}
