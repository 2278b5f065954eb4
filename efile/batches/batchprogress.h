// The progress of a batch build: the window the builders show while they write the returns,
// with its Cancel button, behind a small interface so that the builders run the same way with
// the program's progress window and with a scripted one (tests, benchmarks).
//
// The builders call, in this order: Open(text, range); for each return SetPosition and
// IsCancelled; Close (also on every failure, once). A build stops at the first IsCancelled
// that answers true; Cancel counts as a failure.
#pragma once

#include <cstdint>
#include <string>

class XProgress;

class BatchProgress {
public:
    virtual ~BatchProgress() = default;
    virtual void Open(const std::string& text, int32_t range) = 0;
    virtual void SetPosition(int32_t position) = 0;
    virtual bool IsCancelled() = 0;
    virtual void Close() = 0;
};

// The program's progress window (gui_util/xprogress.h): made by Open with Cancel, the message
// given, the title "Progress"; destroyed by Close. When the window cannot be made the build
// runs without it.
class WindowBatchProgress : public BatchProgress {
public:
    ~WindowBatchProgress() override;
    void Open(const std::string& text, int32_t range) override;
    void SetPosition(int32_t position) override;
    bool IsCancelled() override;
    void Close() override;

private:
    XProgress* mpWindow = nullptr;
};

// Shows nothing and is never cancelled.
class NoBatchProgress : public BatchProgress {
public:
    void Open(const std::string&, int32_t) override {}
    void SetPosition(int32_t) override {}
    bool IsCancelled() override { return false; }
    void Close() override {}
};
