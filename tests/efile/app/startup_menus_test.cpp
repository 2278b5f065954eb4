// The two menu bars: the same command ids in the same places, the popups of each language,
// and the texts the program shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "platform/toolkit/windef.h"
#include "resources/dialogs/menus.h"

namespace {

// Registering on every call lets each test run alone or in any order. The check is EXPECT because
// ASSERT cannot be used in a function that returns a value; after a failed load the callers still
// get a bar, so they must not index it unchecked.
tk::MenuBar Bar(int32_t id) {
    resources::RegisterMenuBars();
    tk::MenuBar bar;
    EXPECT_TRUE(tk::LoadMenuBar(id, &bar)) << id;
    return bar;
}

// Walks the tree depth first and puts a popup's id before those of the popups inside it. Create
// Batch, nested in File, therefore comes second in the result, ahead of View.
std::vector<int32_t> PopupIds(const tk::MenuBar& items) {
    std::vector<int32_t> ids;
    for (const tk::MenuItem& item : items) {
        // Having items of its own is what marks a popup here, so commands and separators are left
        // out.
        if (!item.items.empty()) {
            ids.push_back(item.tag);
            for (int32_t sub : PopupIds(item.items))
                ids.push_back(sub);
        }
    }
    return ids;
}

// A missing tag gives "(none)", so the comparison fails with a readable text instead of going
// through a null pointer.
std::string Text(const tk::MenuBar& bar, int32_t tag) {
    const tk::MenuItem* item = tk::FindMenuItem(bar, tag);
    return item != nullptr ? item->text : "(none)";
}

TEST(efile_StartupMenus, BothBarsCarryTheSameCommandIds) {
    // The vectors are compared element by element, so order counts as well as content. The three
    // batch commands stand between Transmit and Exit because their popup is nested in File, and
    // popup ids do not appear in the list.
    const std::vector<int32_t> expected = {CMD_RECEIVE,
                                           CMD_TRANSMIT,
                                           CMD_BATCH_FEDERAL,
                                           CMD_BATCH_SEND,
                                           CMD_BATCH_ESP,
                                           CMD_EXIT,
                                           CMD_BATCH_LIST,
                                           CMD_ACK_LIST,
                                           CMD_TRANSMISSION_LIST,
                                           CMD_NEWS,
                                           CMD_TAX_LETTER,
                                           CMD_TAX_TIPS,
                                           CMD_TROUBLE_SHOOTING,
                                           CMD_BUDGET,
                                           CMD_NEWS_INFORMATION,
                                           CMD_SCHEDULE,
                                           CMD_STATISTICS,
                                           CMD_CLIENT_PATH,
                                           CMD_TRANSMIT_SETUP,
                                           CMD_HELP_INDEX,
                                           CMD_DATAPAC};
    EXPECT_EQ(MenuBarCommandIds(MENU_BAR_ENGLISH), expected);
    // Both bars are held to one list because a command is looked up by its id alone, whichever bar
    // it was chosen from.
    EXPECT_EQ(MenuBarCommandIds(MENU_BAR_FRENCH), expected);
}

TEST(efile_StartupMenus, PopupsHaveTheIdsOfTheirLanguage) {
    EXPECT_EQ(PopupIds(Bar(MENU_BAR_ENGLISH)),
              (std::vector<int32_t>{MENU_FILE, MENU_CREATE_BATCH, MENU_VIEW, MENU_REPORTS,
                                    MENU_SETUP, MENU_HELP}));
    // Each French popup id is the English one plus the same offset, so code that enables or greys
    // a popup by id has to add the offset when the French bar is shown.
    EXPECT_EQ(PopupIds(Bar(MENU_BAR_FRENCH)),
              (std::vector<int32_t>{
                  MENU_FILE + MENU_FRENCH_OFFSET, MENU_CREATE_BATCH + MENU_FRENCH_OFFSET,
                  MENU_VIEW + MENU_FRENCH_OFFSET, MENU_REPORTS + MENU_FRENCH_OFFSET,
                  MENU_SETUP + MENU_FRENCH_OFFSET, MENU_HELP + MENU_FRENCH_OFFSET}));
}

TEST(efile_StartupMenus, TextsOfBothLanguages) {
    const tk::MenuBar en = Bar(MENU_BAR_ENGLISH), fr = Bar(MENU_BAR_FRENCH);
    struct Case {
        int32_t englishTag, frenchTag;  // a popup's ids differ between the bars
        const char* english;
        const char* french;  // CP1252
    };
    // The accented letters are octal escapes, one CP1252 byte each. An octal escape ends at the
    // first character that is not an octal digit, so the d after \351 stays a letter, whereas a
    // hex escape would absorb it. Command rows repeat one tag for both bars; popup rows add the
    // offset for the French one.
    const Case cases[] = {
        {MENU_FILE, MENU_FILE + MENU_FRENCH_OFFSET, "&File", "&Fichier"},
        {CMD_BATCH_FEDERAL, CMD_BATCH_FEDERAL, "&Federal...", "&F\351d\351ral..."},
        {CMD_BATCH_ESP, CMD_BATCH_ESP, "&ESP...", "&Tirvane..."},
        {CMD_EXIT, CMD_EXIT, "E&xit   Alt+F4", "&Quitter        Alt+F4"},
        {CMD_ACK_LIST, CMD_ACK_LIST, "&Acknowledgment List...",
         "Liste des accus\351s de r\351ception..."},
        {MENU_REPORTS, MENU_REPORTS + MENU_FRENCH_OFFSET, "&Pellor Reports",
         "&Rapport du r\351seau \340 valeur ajout\351e"},
        {CMD_TAX_LETTER, CMD_TAX_LETTER, "Tax letter...", "Tax letter..."},
        {CMD_CLIENT_PATH, CMD_CLIENT_PATH, "&Client File Path...", "&Chemin d'acc\350s..."},
        {CMD_HELP_INDEX, CMD_HELP_INDEX, "&Efile Help...", "&Aide TED..."},
    };
    for (const Case& c : cases) {
        // The tag is printed on failure because one loop checks all the rows.
        EXPECT_EQ(Text(en, c.englishTag), c.english) << c.englishTag;
        EXPECT_EQ(Text(fr, c.frenchTag), c.french) << c.frenchTag;
    }
}

TEST(efile_StartupMenus, CreateBatchStandsBetweenSeparatorsInFile) {
    for (int32_t id : {MENU_BAR_ENGLISH, MENU_BAR_FRENCH}) {
        const tk::MenuBar bar = Bar(id);
        // bar[0] below is valid only if the bar has loaded, so an empty one ends the test here.
        ASSERT_FALSE(bar.empty());
        const std::vector<tk::MenuItem>& file = bar[0].items;
        // The exact size guards the fixed indexes that follow. Receive and Transmit take 0 and 1,
        // the separators 2 and 4, the Create Batch popup with its three commands 3, and Exit 5. An
        // entry added to File shifts these positions and needs a change here.
        ASSERT_EQ(file.size(), 6u) << id;
        EXPECT_TRUE(file[2].separator);
        EXPECT_EQ(file[3].items.size(), 3u);
        EXPECT_TRUE(file[4].separator);
        EXPECT_EQ(file[5].tag, CMD_EXIT);
    }
}

}  // namespace
