// The list and report windows opened from the menus of the running program, in both
// languages: every command of the bars runs, the batch, transmission, acknowledgment and
// statistics windows grey the e-filing menus while they are open and enable them again on Esc
// and on close, and the news windows leave the menus alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "efile/tables/tables.h"
#include "startup_test_util.h"
#include "tests/efile/efiling_test_util.h"

namespace {

using startuptest::WorkspaceTest;

class efile_MenuWindows : public WorkspaceTest {
protected:
    // The product's resource files as the workspace's, the bookkeeping tables empty.
    void Prepare(bool french) {
        UseFrench(french);
        for (const char* suffix : {"e", "f"}) {
            std::filesystem::copy_file(
                efiletest::BuiltResource((std::string("efile.rs") + suffix).c_str()),
                Work(std::string("res/test.rs") + suffix),
                std::filesystem::copy_options::overwrite_existing);
        }
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Work(s.name)), 1) << s.name;
    }

    // The newest window made from resource `id`, or null.
    static tk::Window Find(int32_t id) {
        tk::Window found = tk::kNullWindow;
        for (XCollectNode* o = gpWindowList; o != nullptr; o = o->GetNext()) {
            auto* w = static_cast<XWindowBase*>(o);
            if (w->mWin != tk::kNullWindow && tk::GetResourceId(w->mWin) == id)
                found = w->mWin;
        }
        return found;
    }

    // The e-filing popups of the bar that are enabled, out of four.
    static int EnabledPopups(bool french) {
        int n = 0;
        for (int32_t popup : {1100, 1200, 1300, 1400})
            n += tk::MenuIsItemEnabled(tk::TaskWindow(), popup + (french ? 1000 : 0)) ? 1 : 0;
        return n;
    }
};

TEST_F(efile_MenuWindows, EveryCommandOfBothBarsRuns) {
    for (int32_t bar : {1000, 2000}) {
        const std::vector<int32_t> ids = MenuBarCommandIds(bar);
        ASSERT_FALSE(ids.empty());
        for (int32_t id : ids)
            EXPECT_NE(FindTaskCommand(id), nullptr) << "menu " << bar << " item " << id;
    }
}

TEST_F(efile_MenuWindows, ListWindowsGreyTheMenusUntilEscOrClose) {
    struct Opened {
        int32_t command;
        int32_t window;
    };
    const Opened greying[] = {{CMD_BATCH_LIST, 30004},
                              {CMD_ACK_LIST, 30010},
                              {CMD_TRANSMISSION_LIST, 30006},
                              {CMD_STATISTICS, 30008}};
    for (bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        Prepare(french);
        tk::headless::Reset();
        std::vector<std::string> seen;
        const int shift = french ? 1000 : 0;
        EXPECT_EQ(Run({[&] {
                      const tk::Window task = tk::TaskWindow();
                      for (const Opened& o : greying) {
                          for (bool byEsc : {true, false}) {
                              ASSERT_TRUE(tk::headless::Command(task, o.command));
                              const tk::Window w = Find(o.window + shift);
                              ASSERT_NE(w, tk::kNullWindow) << o.command;
                              EXPECT_EQ(EnabledPopups(french), 0) << o.command;
                              if (o.command == CMD_STATISTICS)
                                  seen.push_back(tk::GetTitle(w));
                              ASSERT_TRUE(byEsc ? tk::headless::Key(w, tk::K_ESC)
                                                : tk::headless::Close(w));
                              EXPECT_EQ(Find(o.window + shift), tk::kNullWindow);
                              EXPECT_EQ(EnabledPopups(french), 4) << o.command;
                          }
                      }
                      // The news windows leave the menus enabled, several at once.
                      const int32_t news[] = {
                          CMD_NEWS,   CMD_TAX_LETTER,       CMD_TAX_TIPS, CMD_TROUBLE_SHOOTING,
                          CMD_BUDGET, CMD_NEWS_INFORMATION, CMD_SCHEDULE};
                      for (int32_t id : news) {
                          ASSERT_TRUE(tk::headless::Command(task, id));
                          EXPECT_EQ(EnabledPopups(french), 4) << id;
                      }
                      for (size_t i = 0; i < sizeof news / sizeof news[0]; ++i) {
                          const tk::Window w = Find(30009 + shift);
                          ASSERT_NE(w, tk::kNullWindow);
                          ASSERT_TRUE(tk::headless::Key(w, tk::K_ESC));
                      }
                      EXPECT_EQ(Find(30009 + shift), tk::kNullWindow);
                      EXPECT_EQ(EnabledPopups(french), 4);
                  }}),
                  0);
        EXPECT_EQ(seen, (std::vector<std::string>(2, french ? "Statistiques" : "Statistics")));
    }
}

}  // namespace
