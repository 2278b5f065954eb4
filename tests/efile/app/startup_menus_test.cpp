// The two menu bars: the same command ids in the same places, the popups of each language,
// and the texts the program shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "platform/toolkit/windef.h"
#include "resources/dialogs/menus.h"

namespace {

tk::MenuBar Bar(int32_t id) {
    resources::RegisterMenuBars();
    tk::MenuBar bar;
    EXPECT_TRUE(tk::LoadMenuBar(id, &bar)) << id;
    return bar;
}

std::vector<int32_t> PopupIds(const tk::MenuBar& items) {
    std::vector<int32_t> ids;
    for (const tk::MenuItem& item : items) {
        if (!item.items.empty()) {
            ids.push_back(item.tag);
            for (int32_t sub : PopupIds(item.items))
                ids.push_back(sub);
        }
    }
    return ids;
}

std::string Text(const tk::MenuBar& bar, int32_t tag) {
    const tk::MenuItem* item = tk::FindMenuItem(bar, tag);
    return item != nullptr ? item->text : "(none)";
}

TEST(efile_StartupMenus, BothBarsCarryTheSameCommandIds) {
    const std::vector<int32_t> expected = {1110, 1120, 1131, 1132, 1134, 1140, 1210,
                                           1220, 1230, 1240, 1251, 1252, 1253, 1254,
                                           1255, 1256, 1260, 1310, 1320, 1410, 1420};
    EXPECT_EQ(MenuBarCommandIds(1000), expected);
    EXPECT_EQ(MenuBarCommandIds(2000), expected);
}

TEST(efile_StartupMenus, PopupsHaveTheIdsOfTheirLanguage) {
    EXPECT_EQ(PopupIds(Bar(1000)), (std::vector<int32_t>{1100, 1130, 1200, 1250, 1300, 1400}));
    EXPECT_EQ(PopupIds(Bar(2000)), (std::vector<int32_t>{2100, 2130, 2200, 2250, 2300, 2400}));
}

TEST(efile_StartupMenus, TextsOfBothLanguages) {
    const tk::MenuBar en = Bar(1000), fr = Bar(2000);
    struct Case {
        int32_t englishTag, frenchTag;  // a popup's ids differ between the bars
        const char* english;
        const char* french;  // CP1252
    };
    const Case cases[] = {
        {1100, 2100, "&File", "&Fichier"},
        {1131, 1131, "&Federal...", "&F\351d\351ral..."},
        {1134, 1134, "&ESP...", "&Tirvane..."},
        {1140, 1140, "E&xit   Alt+F4", "&Quitter        Alt+F4"},
        {1220, 1220, "&Acknowledgment List...", "Liste des accus\351s de r\351ception..."},
        {1250, 2250, "&Pellor Reports", "&Rapport du r\351seau \340 valeur ajout\351e"},
        {1251, 1251, "Tax letter...", "Tax letter..."},
        {1310, 1310, "&Client File Path...", "&Chemin d'acc\350s..."},
        {1410, 1410, "&Efile Help...", "&Aide TED..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(en, c.englishTag), c.english) << c.englishTag;
        EXPECT_EQ(Text(fr, c.frenchTag), c.french) << c.frenchTag;
    }
}

TEST(efile_StartupMenus, CreateBatchStandsBetweenSeparatorsInFile) {
    for (int32_t id : {1000, 2000}) {
        const tk::MenuBar bar = Bar(id);
        ASSERT_FALSE(bar.empty());
        const std::vector<tk::MenuItem>& file = bar[0].items;
        ASSERT_EQ(file.size(), 6u) << id;
        EXPECT_TRUE(file[2].separator);
        EXPECT_EQ(file[3].items.size(), 3u);
        EXPECT_TRUE(file[4].separator);
        EXPECT_EQ(file[5].tag, CMD_EXIT);
    }
}

}  // namespace
