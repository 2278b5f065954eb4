/*
 * Passes the six shared dialog tables to the toolkit in one call.
 */
#include "resources/gui/guidialogs.h"

namespace resources {

void RegisterGuiDialogs() {
    // The static's initialiser runs only once, even when threads race here.
    static const bool done = [] {
        static const tk::ResourceSpec* const kAll[] = {
            &kMsgBox3Button, &kMsgBox2Button,  &kMsgBox1Button,
            &kChoiceDialog,  &kProgressWindow, &kStringPrompt,
        };
        tk::RegisterResources(kAll, sizeof kAll / sizeof kAll[0]);
        return true;
    }();
    (void)done;
}

}  // namespace resources
