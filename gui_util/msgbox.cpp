#include "gui_util/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui_util/guires.h"
#include "kernel/kassert.h"
#include "kernel/kflagtype.h"
#include "kernel/kreport.h"
#include "resources/gui/guidialogs.h"
#include "resources/gui/msgboxids.h"
#include "resources/gui/promptids.h"

namespace {

constexpr size_t kMessageBuffer = 200;  // 199 characters
constexpr size_t kTitleMax = 29;
constexpr size_t kFirstCaptionMax = 21;
constexpr size_t kCaptionMax = 19;
constexpr size_t kPromptBuffer = 258;  // 257 characters
constexpr size_t kEditBuffer = 1024;   // 1023 characters
constexpr size_t kWrapWidth = 55;
constexpr size_t kBreakSpan = 56;
constexpr double kCharPixels = 7.5;

struct BoxState {
    int16_t buttons = 0;
    int16_t lines = 0;
    int16_t widest = 0;
    int16_t result = 0;
};

std::string Cut(std::string text, size_t max) {
    if (text.size() > max)
        text.resize(max);
    return text;
}

std::string Format(uint16_t type, uint16_t id, const KFormatArgs* args, size_t bufferSize) {
    std::string format = GuiLoadString(type, id);
    std::vector<char> buf(bufferSize);
    KFormat(buf.data(), buf.size(), format.c_str(), args != nullptr ? *args : KFormatArgs{});
    return buf.data();
}

int32_t MsgBoxEventHandler(tk::Window win, tk::Event* ev) {
    auto* state = static_cast<BoxState*>(tk::GetData(win));
    if (state == nullptr)
        return 0;
    switch (ev->type) {
        case tk::E_CREATE:
            MsgBoxLayout(win, state->lines, state->widest);
            SetChildrenFont(win);
            tk::SetVisible(win, true);
            break;
        case tk::E_CLOSE:
            tk::Destroy(win);
            state->result = tk::kIdCancel;
            break;
        case tk::E_CONTROL:
            tk::Destroy(win);
            state->result = static_cast<int16_t>(ev->ctl.id);
            break;
        default:
            break;
    }
    return 0;
}

int16_t Show(uint16_t type, uint16_t id, const KFormatArgs& args, int16_t icon, int16_t buttons,
             uint16_t c1, uint16_t c2 = 0, uint16_t c3 = 0) {
    MSGBOX_DESC desc;
    desc.resType = type;
    desc.msgId = id;
    desc.args = &args;
    desc.icon = icon;
    desc.buttons = buttons;
    desc.captions[0] = c1;
    desc.captions[1] = c2;
    desc.captions[2] = c3;
    int16_t result = 0;
    MsgBoxShow(&desc, &result);
    return result;
}

}  // namespace

MsgBoxWrapResult MsgBoxWrapText(const std::string& text) {
    MsgBoxWrapResult out;
    out.text = text;
    if (text.find('\n') != std::string::npos) {
        size_t start = 0;
        out.lines = 0;
        for (;;) {
            size_t end = text.find('\n', start);
            size_t len = (end == std::string::npos ? text.size() : end) - start;
            out.widest = std::max<int16_t>(out.widest, static_cast<int16_t>(len));
            ++out.lines;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return out;
    }
    if (text.size() <= kWrapWidth) {
        out.widest = static_cast<int16_t>(text.size());
        return out;
    }
    size_t start = 0;
    for (;;) {
        size_t rest = out.text.size() - start;
        if (rest < kBreakSpan) {
            out.widest = std::max<int16_t>(out.widest, static_cast<int16_t>(rest));
            break;
        }
        size_t blank = out.text.rfind(' ', start + kBreakSpan - 1);
        if (blank == std::string::npos || blank < start) {
            // No blank to break at: the line is cut hard after 56 characters.
            out.text.insert(start + kBreakSpan, 1, '\n');
            out.widest = std::max<int16_t>(out.widest, static_cast<int16_t>(kBreakSpan));
            start += kBreakSpan + 1;
        } else {
            out.text[blank] = '\n';
            out.widest = std::max<int16_t>(out.widest, static_cast<int16_t>(blank - start));
            start = blank + 1;
        }
        ++out.lines;
    }
    return out;
}

tk::WinDef MsgBoxBuildDef(int16_t buttons, const std::vector<std::string>& lines, int16_t icon) {
    resources::RegisterGuiDialogs();
    int32_t templateId = buttons <= 1   ? MSGBOX_1BUTTON
                         : buttons == 2 ? MSGBOX_2BUTTON
                                        : MSGBOX_3BUTTON;
    tk::WinDef tmpl, def;
    if (!tk::LoadDialogDef(templateId, &tmpl))
        return def;
    const tk::WinDefItem* text = nullptr;
    const tk::WinDefItem* iconPlace = nullptr;
    def.push_back(tmpl[0]);
    for (size_t i = 1; i < tk::DefItemCount(tmpl); ++i) {
        if (tmpl[i].type == tk::WinType::kPushButton)
            def.push_back(tmpl[i]);
        if (tmpl[i].id == MSGBOX_TEXT)
            text = &tmpl[i];
        if (tmpl[i].id == MSGBOX_ICON)
            iconPlace = &tmpl[i];
    }
    for (size_t i = 0; text != nullptr && i < lines.size(); ++i) {
        tk::WinDefItem line = *text;
        line.id = MSGBOX_TEXT + static_cast<int32_t>(i);
        line.text = lines[i];
        def.push_back(line);
    }
    if (iconPlace != nullptr) {
        tk::WinDefItem place = *iconPlace;
        place.type = tk::WinType::kIcon;
        place.iconId = icon;
        def.push_back(place);
    }
    def.push_back(tk::WinDefItem{});
    return def;
}

void MsgBoxLayout(tk::Window box, int16_t lines, int16_t widest) {
    int32_t lineHeight = tk::StaticTextLineHeight();
    tk::Rect screen = tk::ScreenSize();
    tk::Rect text6 = tk::GetOuterRect(tk::GetControl(box, MSGBOX_TEXT));
    double needed = widest * kCharPixels;
    int32_t dw =
        needed > text6.Width() ? static_cast<int32_t>(std::ceil(needed)) - text6.Width() : 0;
    int32_t dh = (lines - 1) * lineHeight;
    tk::Rect client = tk::GetClientRect(box);
    int32_t w = client.Width() + dw, h = client.Height() + dh;
    tk::Move(box, {(screen.Width() - w) / 2, (screen.Height() - h) / 2, (w + screen.Width()) / 2,
                   (h + screen.Height()) / 2});
    for (int16_t i = 1; i <= lines; ++i) {
        tk::Window line = tk::GetControl(box, MSGBOX_TEXT - 1 + i);
        tk::Rect r = tk::GetOuterRect(line);
        int32_t down = (i - 1) * lineHeight;
        // One line high at most, so that the lines below meet it without overlapping.
        int32_t height = std::min(r.Height(), lineHeight);
        tk::Move(line, {r.left, r.top + down, r.right + dw, r.top + down + height});
    }
    for (tk::Window c : tk::GetControls(box)) {
        if (tk::GetType(c) == tk::WinType::kPushButton)
            tk::Move(c, tk::OffsetRect(tk::GetOuterRect(c), dw / 2, dh));
    }
    tk::Window icon = tk::GetControl(box, MSGBOX_ICON);
    tk::Rect ir = tk::GetOuterRect(icon);
    if (!ir.IsEmpty())
        tk::Move(icon, tk::OffsetRect(ir, 0, dh / 2));
}

int MsgBoxShow(const MSGBOX_DESC* desc, int16_t* result) {
    std::string text = Format(desc->resType, desc->msgId, desc->args, kMessageBuffer);
    MsgBoxWrapResult wrapped = MsgBoxWrapText(text);
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t end = wrapped.text.find('\n', start);
        lines.push_back(
            wrapped.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    int16_t buttons = std::clamp<int16_t>(desc->buttons, 1, 3);
    tk::WinDef def = MsgBoxBuildDef(buttons, lines, desc->icon);
    if (!def.empty()) {
        def[0].text = Cut(GuiLoadString(1500, 0), kTitleMax);
        size_t button = 0;
        for (size_t i = 1; i < tk::DefItemCount(def); ++i) {
            if (def[i].type != tk::WinType::kPushButton || button >= 3)
                continue;
            def[i].text = Cut(GuiLoadString(900, desc->captions[button]),
                              button == 0 ? kFirstCaptionMax : kCaptionMax);
            ++button;
        }
    }
    BoxState state{buttons, wrapped.lines, wrapped.widest, 0};
    tk::Window box = tk::CreateModalDialog(def, MsgBoxEventHandler, &state);
    // A box the toolkit cannot make is a programming error.
    if (box == tk::kNullWindow)
        KAssertFailed("MsgBox != NULL_WIN", __FILE__, __LINE__);
    if (result != nullptr)
        *result = state.result;
    return 1;
}

int16_t MsgBoxInfo(uint16_t id, const KFormatArgs& args) {
    Show(900, id, args, tk::kIconAsterisk, 1, 1);
    return 1;
}

int16_t MsgBoxWarning(uint16_t id, const KFormatArgs& args) {
    Show(900, id, args, tk::kIconExclamation, 1, 1);
    return 1;
}

int16_t MsgBoxError(uint16_t id, const KFormatArgs& args) {
    Show(900, id, args, tk::kIconHand, 1, 1);
    return 1;
}

void MsgBoxFatal(uint16_t id, const KFormatArgs& args) {
    Show(900, id, args, tk::kIconHand, 1, 1);
    tk::DestroyApplication();
    KExitProgram(1);
}

int16_t MsgBoxYesNo(uint16_t id, const KFormatArgs& args) {
    return Show(900, id, args, tk::kIconQuestion, 2, 3, 4) == tk::kIdOk ? tk::kIdOk : tk::kIdNo;
}

int16_t MsgBoxYesNoCancel(uint16_t id, const KFormatArgs& args) {
    return Show(900, id, args, tk::kIconQuestion, 3, 3, 4, 2);
}

int16_t MsgBoxErrorAlt(uint16_t id, const KFormatArgs& args) {
    Show(800, id, args, tk::kIconHand, 1, 1);
    return 1;
}

int16_t MsgBoxWarningAlt(uint16_t id, const KFormatArgs& args) {
    Show(800, id, args, tk::kIconExclamation, 1, 1);
    return 0;
}

int16_t MsgBoxCustom(uint16_t id, uint16_t caption1, uint16_t caption2, uint16_t caption3,
                     int16_t icon, int16_t buttons, const KFormatArgs& args) {
    int16_t count = std::clamp<int16_t>(buttons, 1, 3);
    int16_t pressed = Show(900, id, args, icon, count, caption1, caption2, caption3);
    const uint16_t captions[3] = {caption1, caption2, caption3};
    if (pressed == tk::kIdOk)
        return static_cast<int16_t>(caption1);
    if (pressed == tk::kIdNo)
        return static_cast<int16_t>(caption2);
    return static_cast<int16_t>(captions[count - 1]);
}

// ---- the text prompt ----

namespace {

int16_t RegisteredPromptDialog() {
    resources::RegisterGuiDialogs();
    return DLG_PROMPT;
}

}  // namespace

XStringPrompt::XStringPrompt(KString* target, int16_t titleId, int16_t promptId, int16_t resType,
                             const KFormatArgs& args, bool password)
    : XDialog(RegisteredPromptDialog()),
      mpTarget(target),
      mnTitleId(titleId),
      mnResType(resType),
      mbPassword(password) {
    mszPrompt = Format(static_cast<uint16_t>(resType), static_cast<uint16_t>(promptId), &args,
                       kPromptBuffer);
    if (mbPassword) {
        for (size_t i = 1; i < tk::DefItemCount(mDlgRes); ++i) {
            if (mDlgRes[i].id == PROMPT_EDIT)
                mDlgRes[i].flags |= tk::kFlagPassword;
        }
    }
}

void XStringPrompt::OnCreate() {
    XDialog::OnCreate();
    SetTitle(
        GuiLoadString(static_cast<uint16_t>(mnResType), static_cast<uint16_t>(mnTitleId)).c_str());
    SetCtlText(PROMPT_TEXT, mszPrompt.c_str());
    SetCtlText(PROMPT_EDIT,
               mbPassword || mpTarget == nullptr ? "" : static_cast<const char*>(*mpTarget));
    FocusCtl(PROMPT_EDIT);
}

void XStringPrompt::OnOk() {
    std::vector<char> text(kEditBuffer);
    GetCtlText(PROMPT_EDIT, text.data(), text.size());
    if (mpTarget != nullptr)
        mpTarget->Assign(text.data(), static_cast<int>(std::strlen(text.data())));
    // What was typed for a password is not left lying in memory.
    std::fill(text.begin(), text.end(), '\0');
    if (mbPassword)
        SetCtlText(PROMPT_EDIT, "");
    XDialog::OnOk();
}

int PromptString(KString* target, int16_t titleId, int16_t promptId, int16_t resType,
                 const KFormatArgs& args) {
    XStringPrompt prompt(target, titleId, promptId, resType, args);
    return prompt.DoModal();
}

int PromptPassword(KString* target, int16_t titleId, int16_t promptId, int16_t resType,
                   const KFormatArgs& args) {
    XStringPrompt prompt(target, titleId, promptId, resType, args, true);
    return prompt.DoModal();
}

// ---- the kernel's reporting seam ----

namespace {

class MessageBoxReporter : public KReporter {
public:
    int ShowMessage(const KMessage& m) override {
        // One-button boxes answer 1. The kernel ends the program itself after a fatal message.
        int16_t icon = m.kind == KMessageKind::Info      ? tk::kIconAsterisk
                       : m.kind == KMessageKind::Warning ? tk::kIconExclamation
                                                         : tk::kIconHand;
        Show(m.resType, m.id, m.args, icon, 1, 1);
        return 1;
    }
    void PlainError(const std::string& text) override { tk::ShowFatalMessage("Error", text); }
    void FatalText(const std::string& text) override { tk::ShowFatalMessage("Fatal error", text); }
    void Beep() override { tk::Beep(); }
    // The kernel's only prompt asks for a document's password.
    int Prompt(KString* target, uint16_t titleId, uint16_t promptId, uint16_t resType,
               const KFormatArgs& args) override {
        return PromptPassword(target, static_cast<int16_t>(titleId), static_cast<int16_t>(promptId),
                              static_cast<int16_t>(resType), args);
    }
};

}  // namespace

void InstallMessageBoxReporter() {
    static MessageBoxReporter reporter;
    KSetReporter(&reporter);
}
