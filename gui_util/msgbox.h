// Message boxes and the one-line text prompt.
//
// Every message the program shows goes through MsgBoxShow behind the front ends below. A
// message is a string resource (type 900, or 800 for the two alternative front ends) used
// as a printf-style format; the arguments travel as a typed list and are formatted by the
// kernel's checked formatter (KFormat), which never reads more arguments than were given.
// The formatted text is cut to 199 characters, the title (1500, 0) to 29, the first button's
// caption to 21 and the others' to 19. The box wraps its text, sizes itself to it, shows the
// icon and buttons of its kind and returns the button pressed.
//
// Button captions are the type 900 strings 1 (OK), 2 (Cancel), 3 (Yes) and 4 (No). The
// templates are dialogs 104, 105 and 106 (three, two and one button).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui_util/xdialog.h"
#include "kernel/kformat.h"

class KString;

struct MSGBOX_DESC {
    uint16_t resType = 900;
    uint16_t msgId = 0;
    const KFormatArgs* args = nullptr;
    int16_t icon = tk::kIconAsterisk;
    int16_t buttons = 1;
    uint16_t captions[3] = {1, 0, 0};
};

// Always 1; *result gets the id of the control pressed (1, 4 or 2), or 2 for the close box.
int MsgBoxShow(const MSGBOX_DESC* desc, int16_t* result);

// Wrapping: a text with a line feed keeps its lines; otherwise a text longer than 55
// characters is broken at the last blank among the first 56 characters of what remains
// (cut hard at 56 when there is none). Returns the text with the breaks as line feeds.
struct MsgBoxWrapResult {
    std::string text;
    int16_t lines = 1;
    int16_t widest = 0;
};
MsgBoxWrapResult MsgBoxWrapText(const std::string& text);

// The box definition: the template's dialog and buttons, one static text per line (ids 6,
// 7, ...), the icon, the end item.
tk::WinDef MsgBoxBuildDef(int16_t buttons, const std::vector<std::string>& lines, int16_t icon);

// Lays the box out on E_CREATE (pixels): wider by ceil(widest x 7.5) minus the width of
// text 6 when the text needs it, taller by (lines - 1) line heights, centred on the screen.
void MsgBoxLayout(tk::Window box, int16_t lines, int16_t widest);

// Front ends (the message id, then its arguments).
int16_t MsgBoxInfo(uint16_t id, const KFormatArgs& args = {});
int16_t MsgBoxWarning(uint16_t id, const KFormatArgs& args = {});
int16_t MsgBoxError(uint16_t id, const KFormatArgs& args = {});
// Shows the box, destroys the application and ends the program (exit clean-ups, code 1).
[[noreturn]] void MsgBoxFatal(uint16_t id, const KFormatArgs& args = {});
// 1 for Yes; 4 for No and for the close box.
int16_t MsgBoxYesNo(uint16_t id, const KFormatArgs& args = {});
// 1, 4 or 2 (the close box gives 2).
int16_t MsgBoxYesNoCancel(uint16_t id, const KFormatArgs& args = {});
int16_t MsgBoxErrorAlt(uint16_t id, const KFormatArgs& args = {});    // type 800; 1
int16_t MsgBoxWarningAlt(uint16_t id, const KFormatArgs& args = {});  // type 800; 0
// The caption id of the button pressed: caption 1 for button 1, caption 2 for button 4,
// otherwise the caption of the last button (also for the close box).
int16_t MsgBoxCustom(uint16_t id, uint16_t caption1, uint16_t caption2, uint16_t caption3,
                     int16_t icon, int16_t buttons, const KFormatArgs& args = {});

// The one-line text prompt on dialog 132: edit 3, prompt text 4, OK 1, Cancel 2. On OK the
// edit's text (at most 1023 characters) replaces the target; Cancel and the close box leave
// it unchanged. A password prompt masks the edit and does not show the target's text.
class XStringPrompt : public XDialog {
public:
    XStringPrompt(KString* target, int16_t titleId, int16_t promptId, int16_t resType,
                  const KFormatArgs& args, bool password = false);
    void OnCreate() override;
    void OnOk() override;

protected:
    KString* mpTarget;
    int16_t mnTitleId;
    int16_t mnResType;
    std::string mszPrompt;  // at most 257 characters
    bool mbPassword;
};

// Runs the prompt; 1 OK, 2 Cancel.
int PromptString(KString* target, int16_t titleId, int16_t promptId, int16_t resType,
                 const KFormatArgs& args = {});
// The same with a masked edit that starts empty (the document password).
int PromptPassword(KString* target, int16_t titleId, int16_t promptId, int16_t resType,
                   const KFormatArgs& args = {});

// Makes the message boxes the kernel's reporting seam (Sendora's start-up calls it).
void InstallMessageBoxReporter();
