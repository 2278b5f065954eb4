#include "gui_util/xprogress.h"

#include <cstdio>

#include "kernel/kassert.h"
#include "platform/toolkit/draw.h"
#include "resources/gui/guidialogs.h"
#include "resources/gui/progressids.h"

XProgress* gpCurrentProgress = nullptr;

XProgress::XProgress() {
    resources::RegisterGuiDialogs();
}

XProgress::~XProgress() {
    if (gpCurrentProgress == this)
        gpCurrentProgress = nullptr;
}

void XProgress::SetText(const char* text) {
    mMessage.Assign(text);
    if (!mbWindowShown)
        return;
    SetCtlText(PROGRESS_TEXT, mMessage);
    tk::ProcessPendingEvents();
}

int XProgress::Create(int32_t range, bool canCancel, const char* title) {
    mTitle.Assign(title != nullptr ? title : "Progress");
    mbCanCancel = canCancel;
    SetRange(range);
    // The 3-D look of the controls is the toolkit's own here: nothing to subclass.
    if (!CreateWinRes(WIN_PROGRESS, tk::ScreenWindow()))
        return 0;
    tk::UpdateWindow(mWin);
    return 1;
}

void XProgress::OnCreate() {
    mbWindowShown = true;
    tk::SetVisible(GetCtl(PROGRESS_CANCEL), mbCanCancel);
    SetCtlText(PROGRESS_TEXT, mMessage);
    tk::SetEnabled(tk::TaskWindow(), false);
    SetTitle(mTitle);
    mBarRect = tk::GetOuterRect(GetCtl(PROGRESS_BAR));
    mIconPlace = tk::GetOuterRect(GetCtl(PROGRESS_ICON));
    SetChildrenFont(mWin);
    CenterOnParent();
    Show(true);
    FocusCtl(PROGRESS_CANCEL);
    gpCurrentProgress = this;
}

void XProgress::SetPosition(int32_t Position) {
    if (!KCHECK(Position >= 0 && Position <= m_Range))
        return;
    mlPosition = Position;
    if (!mbWindowShown || Position / 10 == mlShownPosition / 10)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d%%",
                  static_cast<int>(static_cast<int64_t>(Position) * 100 / m_Range));
    SetCtlText(PROGRESS_PERCENT, text);
    mlShownPosition = Position;
    DrawBar();
    if (mbCanCancel)
        tk::ProcessPendingEvents();
}

void XProgress::OnControl(int32_t id, tk::ControlInfo) {
    if (id == PROGRESS_CANCEL && mbCanCancel)
        mbCancelled = true;
}

void XProgress::OnClose() {}

void XProgress::OnMouseDown(tk::Point, bool, bool, int32_t) {}

void XProgress::OnUpdate(tk::Rect) {
    tk::ClearWindow(mWin, tk::kLightGray);
    DrawBar();
}

void XProgress::DrawBar() {
    if (mWin == tk::kNullWindow || mBarRect.IsEmpty())
        return;
    const tk::Rect& r = mBarRect;
    tk::SaveDrawTools(mWin);
    // The sunken frame one pixel outside the bar: dark above and left, white below and right.
    tk::SetPen(mWin, {tk::kDarkGray, 1, false});
    tk::DrawLine(mWin, {r.left - 1, r.top - 1}, {r.right + 1, r.top - 1});
    tk::DrawLine(mWin, {r.left - 1, r.top - 1}, {r.left - 1, r.bottom + 1});
    tk::SetPen(mWin, {tk::kWhite, 1, false});
    tk::DrawLine(mWin, {r.left - 1, r.bottom}, {r.right + 1, r.bottom});
    tk::DrawLine(mWin, {r.right, r.top - 1}, {r.right, r.bottom + 1});
    const int32_t split = r.left + static_cast<int32_t>(static_cast<int64_t>(r.right - r.left) *
                                                        mlPosition / m_Range);
    if (split > r.left)
        tk::FillRect(mWin, {r.left, r.top, split, r.bottom}, tk::kBlue);
    if (split < r.right)
        tk::FillRect(mWin, {split, r.top, r.right, r.bottom}, tk::kWhite);
    tk::RestoreDrawTools(mWin);
}

void XProgress::Close() {
    if (mWin == tk::kNullWindow) {
        // No window was made: nothing was disabled and no OnDestroy will delete the object.
        delete this;
        return;
    }
    tk::SetEnabled(tk::TaskWindow(), true);
    tk::Destroy(mWin);
}

void XProgress::OnDestroy() {
    if (gpCurrentProgress == this)
        gpCurrentProgress = nullptr;
    XWindow::OnDestroy();
}

void XProgress::SetRange(int32_t range) {
    if (!KCHECK(range > 0))
        return;
    m_Range = range;
}

bool XProgress::EnableCancel(bool canCancel) {
    const bool old = mbCanCancel;
    mbCanCancel = canCancel;
    if (mbWindowShown) {
        tk::SetVisible(GetCtl(PROGRESS_CANCEL), mbCanCancel);
        tk::ProcessPendingEvents();
    }
    return old;
}

void XProgress::StartAnimation(int16_t firstIconId, int16_t count) {
    mnFirstIcon = firstIconId;
    mnIconCount = count;
    mnIconIndex = 0;
}

void XProgress::StepAnimation() {
    if (mnIconCount <= 0)
        return;
    tk::DrawIcon(mWin, mIconPlace.left, mIconPlace.top, mnFirstIcon + mnIconIndex);
    mnIconIndex = static_cast<int16_t>((mnIconIndex + 1) % mnIconCount);
    if (mbCanCancel)
        tk::ProcessPendingEvents();
}

void XProgress::Redraw() {
    tk::InvalidateRect(mWin, nullptr);
    tk::UpdateWindow(mWin);
}
