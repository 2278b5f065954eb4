// Helpers of the tests of the report windows: the workspace of the received-file tests (the
// nine tables, efile.ini with its Batch and Received folders, a fixed clock), headless windows
// in English over the product's resources, the printer writing into printed.txt; the newest
// window made from a resource and the lines of a list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_util/printer.h"
#include "gui_util/xdialog.h"
#include "gui_util/xlister.h"
#include "platform/toolkit/headless.h"
#include "tests/efile/receive_test_util.h"

namespace reportwintest {

class ReportWindowTest : public receivetest::ReceiveTest {
protected:
    void SetUp() override {
        receivetest::ReceiveTest::SetUp();
        tk::headless::Reset();
        gbUseFrench = false;
        UseProductResources();
        SetPrinterTarget(ParsePrinterSetting("file:" + Path("printed.txt")));
    }
    void TearDown() override {
        ResetPrinterTarget();
        tk::headless::Reset();
        gbUseFrench = false;
        receivetest::ReceiveTest::TearDown();
    }

    // The object of the newest window made from resource `id`, or null.
    template <class Window = XWindowBase>
    static Window* Find(int32_t id) {
        Window* found = nullptr;
        for (XCollectNode* o = gpWindowList; o != nullptr; o = o->GetNext()) {
            auto* w = static_cast<XWindowBase*>(o);
            if (w->mWin != tk::kNullWindow && tk::GetResourceId(w->mWin) == id)
                found = static_cast<Window*>(w);
        }
        return found;
    }
    // The lines of a list; a list that is written to ends with the empty line it is at.
    static std::vector<std::string> Lines(XLister* list) {
        std::vector<std::string> out;
        for (XListerLine* l = list->pFirstLine; l != nullptr; l = l->Next())
            out.emplace_back(l->pszLine != nullptr ? std::string(l->pszLine, l->wLength)
                                                   : list->szEdit);
        return out;
    }
    // Its text: the lines joined by line ends.
    static std::string Text(XLister* list) {
        std::string out;
        const std::vector<std::string> lines = Lines(list);
        for (size_t i = 0; i < lines.size(); ++i)
            out += (i > 0 ? "\n" : "") + lines[i];
        return out;
    }
};

}  // namespace reportwintest
