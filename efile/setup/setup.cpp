/*
 * Runs the transmission set-up dialog on choices held in memory until OK. The constructor reads
 * the destination and modem ids, OnCreate fills the controls from them and from the stored radio
 * settings, and OnControl keeps ids and controls in step. StoreSettings then writes the ids from
 * the members and the other settings from the controls themselves. FillDestinations reads the ESP
 * radio and the Zerbin box, so both must be set before it is called.
 */
#include "efile/setup/setup.h"

#include "efile/core/dest.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/transmissiontype.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

// An [EFile] key of efile.ini as a number in [low, high], or fallback when it is missing or
// out of that range.
int ReadSetting(int keyId, int low, int high, int fallback) {
    int16_t value = 0;
    // A stored value outside the range counts as missing: with a port range of 114 to 117, a
    // stored 120 gives the fallback 115.
    if (!ReadIniInt(INI_SECTION_EFILE, keyId, &value, EFILE_INI) || value < low || value > high)
        return fallback;
    return value;
}

[[nodiscard]] int WriteSetting(int keyId, int value) {
    return WriteIniInt(INI_SECTION_EFILE, keyId, value, EFILE_INI);
}

// One set of radio buttons with consecutive control ids from first to last. The id of the checked
// button is itself the stored value, so renumbering the controls would change the meaning of
// existing settings.
struct RadioGroup {
    int keyId;
    int32_t first;
    int32_t last;
    int32_t fallback;
};

constexpr RadioGroup kPort{INI_KEY_PORT, SETUP_PORT_FIRST, SETUP_PORT_LAST, SETUP_PORT_FIRST + 1};
constexpr RadioGroup kBaud{INI_KEY_BAUD, SETUP_BAUD_FIRST, SETUP_BAUD_LAST, SETUP_BAUD_2400};
constexpr RadioGroup kLine{INI_KEY_LINE, SETUP_LINE_FIRST, SETUP_LINE_LAST, SETUP_LINE_PULSE};
constexpr RadioGroup kProtocol{INI_KEY_PROTOCOL, SETUP_PROTOCOL_FIRST, SETUP_PROTOCOL_LAST,
                               SETUP_PROTOCOL_XMODEM};
constexpr RadioGroup kType{INI_KEY_TRANSMISSION_TYPE, TRANSMISSION_PRODUCTION, TRANSMISSION_TEST,
                           TRANSMISSION_PRODUCTION};
// StoreSettings and the end of OnControl both go through this table; a group left out of it would
// neither react to clicks nor be saved.
constexpr RadioGroup kGroups[] = {kPort, kBaud, kLine, kProtocol, kType};

int StoredRadio(const RadioGroup& g) {
    return ReadSetting(g.keyId, g.first, g.last, g.fallback);
}

// The largest value that the int16_t in ReadSetting can hold. With a lower bound of 0, the casts
// to uint16_t in the constructor lose nothing.
constexpr int kMaxId = 0x7FFF;

}  // namespace

TransmitSetupDialog::TransmitSetupDialog()
    : XDialog(gbUseFrench ? DLG_TRANSMIT_SETUP_FRENCH : DLG_TRANSMIT_SETUP) {
    wFederalDest = static_cast<uint16_t>(ReadSetting(INI_KEY_FEDERAL_DEST, 0, kMaxId, 15));
    wEspDest = static_cast<uint16_t>(ReadSetting(INI_KEY_EPS_DEST, 0, kMaxId, 31));
    wModem = static_cast<uint16_t>(ReadSetting(INI_KEY_MODEM, 0, kMaxId, 201));
}

void TransmitSetupDialog::OnCreate() {
    // The bounds span the whole int16_t range, so any stored non-zero number counts, even a
    // negative one. Only a 1 is reset below; a 2 shows the button at each opening.
    const int advanced = ReadSetting(INI_KEY_ADVANCED_USER, -0x8000, kMaxId, 0);
    if (advanced != 0) {
        tk::SetVisible(GetCtl(SETUP_MODEM_DEFAULT), true);
        // The button shows once; when the 0 cannot be written it shows again next time.
        if (advanced == 1)
            (void)WriteSetting(INI_KEY_ADVANCED_USER, 0);
    }

    SetCheck(SETUP_ZERBIN, ReadSetting(INI_KEY_ZERBIN, 0, 1, 0) == 1);
    // Federal is checked first at each opening, so the list filled below is the Federal one and
    // disabling the ESP radio leaves a usable choice.
    CheckRadio(SETUP_RADIO_ESP, SETUP_RADIO_QUEBEC, SETUP_RADIO_FEDERAL);
    const uint16_t mode = GetTransmissionMode();
    if (mode == MODE_NO_ESP)
        EnableCtl(SETUP_RADIO_ESP, false);
    FillDestinations();

    mModems.Clear();
    ReadDestinationList(DEST_LIST_MODEMS, mModems);
    tk::Window modems = GetCtl(SETUP_MODEM_COMBO);
    tk::ListClear(modems);
    // The button stays disabled unless the stored modem is found in the list. If it is not found,
    // nothing is selected, but wModem keeps its value and OK writes it back.
    EnableCtl(SETUP_MODEM_DEFAULT, false);
    int32_t index = 0;
    for (const tk::StringListEntry& e : mModems) {
        tk::ListAdd(modems, -1, e.text);
        if (e.data == wModem) {
            tk::ListSetSel(modems, index, true);
            EnableCtl(SETUP_MODEM_DEFAULT, true);
        }
        ++index;
    }

    for (const RadioGroup* g : {&kPort, &kBaud, &kLine})
        CheckRadio(g->first, g->last, StoredRadio(*g));
    if (mode == MODE_FORCE_XMODEM_1K) {
        // The stored protocol is ignored in this mode. The hidden radio is still checked because
        // StoreSettings takes the protocol from the checked button.
        CheckRadio(kProtocol.first, kProtocol.last, SETUP_PROTOCOL_XMODEM_1K);
        tk::SetVisible(GetCtl(SETUP_PROTOCOL_GROUP), false);
        for (int32_t id = kProtocol.first; id <= kProtocol.last; ++id)
            tk::SetVisible(GetCtl(id), false);
    } else {
        CheckRadio(kProtocol.first, kProtocol.last, StoredRadio(kProtocol));
        EnableCtl(SETUP_PROTOCOL_ZMODEM, false);
        EnableCtl(SETUP_PROTOCOL_KERMIT, false);
    }
    CheckRadio(kType.first, kType.last, StoredRadio(kType));

    XDialog::OnCreate();
    // The window is shown last, when its lists, checks and hidden controls are in their final
    // state.
    tk::SetVisible(mWin, true);
}

// Returns a reference so that a choice in the combo updates the id belonging to the checked radio.
// Anything other than ESP means Federal.
uint16_t& TransmitSetupDialog::CurrentDest() {
    return IsChecked(SETUP_RADIO_ESP) ? wEspDest : wFederalDest;
}

int TransmitSetupDialog::GetSelectedDestination(uint16_t* id) const {
    const tk::StringListEntry* e =
        mDestinations.At(static_cast<size_t>(tk::ListGetSelIndex(GetCtl(SETUP_DEST_COMBO))));
    *id = e != nullptr ? static_cast<uint16_t>(e->data) : 0;
    return *id != 0;
}

void TransmitSetupDialog::FillDestinations() {
    const bool esp = IsChecked(SETUP_RADIO_ESP);
    // The ESP and Federal choices are kept apart, so switching the radio back brings the earlier
    // selection back.
    const uint16_t current = esp ? wEspDest : wFederalDest;
    tk::StringList all;
    ReadDestinationList(esp ? DEST_LIST_ESP : DEST_LIST_FEDERAL, all);
    const bool zerbin = IsChecked(SETUP_ZERBIN);

    tk::Window combo = GetCtl(SETUP_DEST_COMBO);
    tk::ListClear(combo);
    mDestinations.Clear();
    EnableCtl(SETUP_DEST_DEFAULT, false);
    for (const tk::StringListEntry& e : all) {
        Destination d;
        // A destination whose record will not load is listed by its name (its Default dialog
        // reports the damage); only a loaded fixed-record one is left out without Zerbin.
        if (d.Load(static_cast<uint16_t>(e.data)) && d.GetType() == DEST_TYPE_FIXED && !zerbin)
            continue;
        tk::ListAdd(combo, -1, e.text);
        // Combo and mDestinations grow together, so a row number is valid in both. If the second
        // of three destinations is skipped, the third is row 1 in each, and Count() - 1 is the row
        // just added.
        mDestinations.Add(e.text, e.data);
        if (e.data == current) {
            tk::ListSetSel(combo, static_cast<int32_t>(mDestinations.Count() - 1), true);
            EnableCtl(SETUP_DEST_DEFAULT, true);
        }
    }
}

int TransmitSetupDialog::StoreSettings() {
    // The first failed write ends the function; keys written before it keep their new values, and
    // another OK writes them all again.
    if (!WriteSetting(INI_KEY_FEDERAL_DEST, wFederalDest) ||
        !WriteSetting(INI_KEY_EPS_DEST, wEspDest) ||
        !WriteSetting(INI_KEY_ZERBIN, IsChecked(SETUP_ZERBIN) ? 1 : 0) ||
        !WriteSetting(INI_KEY_MODEM, wModem))
        return 0;
    for (const RadioGroup& g : kGroups) {
        const int32_t checked = GetCheckedRadio(g.first, g.last);
        // -1 means that no button of the group is checked.
        if (checked != -1 && !WriteSetting(g.keyId, checked))
            return 0;
    }
    return 1;
}

void TransmitSetupDialog::OnControl(int32_t id, tk::ControlInfo info) {
    auto inGroup = [id](const RadioGroup& g) { return id >= g.first && id <= g.last; };
    switch (id) {
        case tk::kIdOk:
            if (!StoreSettings()) {
                // The dialog stays open with the user's choices.
                KReportError(MSG_WRITE_ERROR, {EFILE_INI});
                return;
            }
            XDialog::OnOk();
            return;
        case tk::kIdCancel:
            XDialog::OnCancel();
            return;
        case SETUP_RADIO_ESP:
        case SETUP_RADIO_FEDERAL:
            // The radio has to change before the refill, which reads it to pick the list and the
            // current id.
            CheckRadio(SETUP_RADIO_ESP, SETUP_RADIO_QUEBEC, id);
            FillDestinations();
            return;
        case SETUP_DEST_COMBO: {
            uint16_t chosen = 0;
            // An id of 0 is not taken over, so the earlier destination stays in force.
            if (GetSelectedDestination(&chosen)) {
                CurrentDest() = chosen;
                EnableCtl(SETUP_DEST_DEFAULT, true);
            }
            return;
        }
        case SETUP_DEST_DEFAULT: {
            DestinationDefaultDialog dialog(CurrentDest());
            dialog.DoModal();
            return;
        }
        case SETUP_ZERBIN:
            ToggleCheck(SETUP_ZERBIN);
            if (IsChecked(SETUP_RADIO_FEDERAL)) {
                // Cleared before the refill so that no earlier Federal destination is selected
                // again; the user has to pick one from the changed list.
                wFederalDest = 0;
                FillDestinations();
            }
            return;
        case SETUP_MODEM_COMBO: {
            const tk::StringListEntry* e =
                mModems.At(static_cast<size_t>(tk::ListGetSelIndex(GetCtl(SETUP_MODEM_COMBO))));
            // Unlike the destination combo, an empty selection here clears the id and disables the
            // button.
            wModem = e != nullptr ? static_cast<uint16_t>(e->data) : 0;
            EnableCtl(SETUP_MODEM_DEFAULT, e != nullptr);
            return;
        }
        case SETUP_MODEM_DEFAULT: {
            ModemDefaultDialog dialog(wModem);
            dialog.DoModal();
            return;
        }
        default:
            break;
    }
    // Clicking a radio only moves the check; its value reaches efile.ini when OK runs
    // StoreSettings.
    for (const RadioGroup& g : kGroups) {
        if (inGroup(g)) {
            CheckRadio(g.first, g.last, id);
            return;
        }
    }
    (void)info;
}
