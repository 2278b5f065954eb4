/*
 * Shows batch progress in an XProgress window that may be absent: mpWindow is null before Open,
 * after Close and when creation fails, and position and cancel calls then do nothing.
 */
#include "efile/batches/batchprogress.h"

#include "gui_util/xprogress.h"

WindowBatchProgress::~WindowBatchProgress() {
    Close();
}

void WindowBatchProgress::Open(const std::string& text, int32_t range) {
    Close();
    mpWindow = new XProgress;
    mpWindow->SetText(text.c_str());
    if (!mpWindow->Create(range, true, nullptr)) {
        mpWindow->Close();  // deletes an object whose window was never made
        mpWindow = nullptr;
    }
}

void WindowBatchProgress::SetPosition(int32_t position) {
    if (mpWindow != nullptr)
        mpWindow->SetPosition(position);
}

bool WindowBatchProgress::IsCancelled() {
    return mpWindow != nullptr && mpWindow->IsCancelled();
}

void WindowBatchProgress::Close() {
    if (mpWindow != nullptr) {
        XProgress* window = mpWindow;
        // Cleared before the window closes, so no later call can reach the deleted object.
        mpWindow = nullptr;
        window->Close();  // the object is gone afterwards
    }
}
