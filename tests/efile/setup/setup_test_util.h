// Set-up of the transmission set-up tests: the picker tests' working directory (efile.ini,
// a private copy of the product's resource file, a fresh headless toolkit), the [EFile]
// values read back with crudini, and reads of the dialog's controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "efile/setup/setup.h"
#include "kernel/kresource.h"
#include "platform/toolkit/headless.h"
#include "tests/efile/pickers_test_util.h"

namespace setuptest {

class SetupTest : public pickertest::PickerTest {
protected:
    // [section] key of efile.ini as crudini reads it ("<missing>" when it has none).
    std::string Crudini(const std::string& section, const std::string& key) {
        int status = 0;
        std::string out = ktest::RunCommand(
            "crudini --get '" + Path("efile.ini") + "' " + section + " " + key + " 2>/dev/null",
            &status);
        if (status != 0)
            return "<missing>";
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
    std::string Efile(const std::string& key) { return Crudini("EFile", key); }

    // The offset of record (30010, id) in the private resource file and its size.
    size_t RecordOffset(uint16_t id, uint32_t* size = nullptr) {
        FILE* f = OpenResource(30010, id, size);
        EXPECT_NE(f, nullptr) << id;
        if (f == nullptr)
            return 0;
        const long at = std::ftell(f);
        std::fclose(f);
        return static_cast<size_t>(at);
    }
    std::string ResourceBytes() { return Read("efile.rse"); }
    // Rewrites the transmission mode word of the private resource file.
    void SetModeWord(uint16_t mode) {
        FILE* f = OpenResource(30010, 300, nullptr, "r+b");
        ASSERT_NE(f, nullptr);
        const unsigned char bytes[2] = {static_cast<unsigned char>(mode & 0xFF),
                                        static_cast<unsigned char>(mode >> 8)};
        ASSERT_EQ(std::fwrite(bytes, 1, 2, f), 2u);
        std::fclose(f);
    }
};

inline tk::Window Ctl(tk::Window dialog, int32_t id) {
    return tk::GetControl(dialog, id);
}
inline bool Checked(tk::Window dialog, int32_t id) {
    return tk::IsChecked(Ctl(dialog, id));
}
inline bool Visible(tk::Window dialog, int32_t id) {
    return tk::IsVisible(Ctl(dialog, id));
}
inline bool Enabled(tk::Window dialog, int32_t id) {
    return tk::IsEnabled(Ctl(dialog, id));
}
inline std::string Selected(tk::Window dialog, int32_t id) {
    tk::Window c = Ctl(dialog, id);
    const int32_t i = tk::ListGetSelIndex(c);
    return i < 0 ? std::string("<none>") : tk::ListGetText(c, i);
}
inline std::vector<std::string> Entries(tk::Window dialog, int32_t id) {
    std::vector<std::string> out;
    tk::Window c = Ctl(dialog, id);
    for (int32_t i = 0; i < tk::ListCount(c); ++i)
        out.push_back(tk::ListGetText(c, i));
    return out;
}
// Selects the list entry of that text (test failure when there is none).
inline void Choose(tk::Window dialog, int32_t id, const std::string& text) {
    tk::Window c = Ctl(dialog, id);
    for (int32_t i = 0; i < tk::ListCount(c); ++i) {
        if (tk::ListGetText(c, i) == text) {
            ASSERT_TRUE(tk::headless::SelectListItem(c, i));
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text;
}

}  // namespace setuptest
