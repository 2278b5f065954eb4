// The transmission set-up dialogs (Setup > Transmission).
//
// TransmitSetupDialog (dialog 30011, French 31011) chooses the Federal and ESP destinations,
// the modem and the settings that XMIT.INI hands the communication program. It reads the
// [EFile] keys of efile.ini when it is made and writes them only with OK (when efile.ini cannot
// be written: message 25 with its name, and the dialog stays open); Cancel writes nothing. The
// radio settings are stored as the control ids of the chosen buttons:
//
//   key                 controls            default (when missing or out of range)
//   Federal_Dest  124   combo 105, radio 102   15 (0 = none)
//   EPS_Dest      126   combo 105, radio 101   31
//   Advanced_User 127   shows button 112 when non-zero; 1 is put back to 0 on opening
//   Zerbin        128   check box 109          0 (1 also lists fixed-record destinations)
//   Modem         129   combo 111              201
//   Port          130   radios 114-117         115
//   Baud          131   radios 119-121         119
//   Line          132   radios 123-124         123
//   Protocol      133   radios 126-129         126 (127 and the group hidden with mode word 1;
//                                                   128 and 129 disabled otherwise)
//   Transmission_Type 134 radios 132-133       132
//
// A radio group with nothing checked at OK keeps the stored value of its key (OnCreate always
// checks one, so this only guards against a stored -1).
//
// Buttons 106 and 112 run DestinationDefaultDialog (30012) and ModemDefaultDialog (30013):
// they edit one destination's field texts or one modem's strings and, with their own OK,
// rewrite those records in place in the resource file (efile/core/dest.h), whatever the set-up
// dialog does afterwards. Password fields (kinds 3, 7, 9) are masked edits; no text is
// logged.
#pragma once

#include <cstdint>

#include "efile/core/dest.h"
#include "gui_util/xdialog.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/setupids.h"

// The string list of the destination field labels (item = the label word of a field).
constexpr uint16_t TEXT_FIELD_LABELS = 30011;

constexpr uint16_t MSG_DEST_NOT_SAVED = 30240;   // the destination id
constexpr uint16_t MSG_MODEM_NOT_SAVED = 30241;  // the modem id
constexpr uint16_t MSG_RECORD_MISSING = 30242;   // the record id

class TransmitSetupDialog : public XDialog {
public:
    TransmitSetupDialog();

    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;

    // The id of the selected entry of combo 105; 0 when none is selected.
    int GetSelectedDestination(uint16_t* id) const;
    // Lists the destinations of the checked radio (101 ESP, 102 Federal) in combo 105.
    void FillDestinations();

    uint16_t FederalDest() const { return wFederalDest; }
    uint16_t EspDest() const { return wEspDest; }
    uint16_t Modem() const { return wModem; }

private:
    // Writes the choices into efile.ini; 0 when a key cannot be written.
    [[nodiscard]] int StoreSettings();
    uint16_t& CurrentDest();

    uint16_t wFederalDest = 15;
    uint16_t wEspDest = 31;
    uint16_t wModem = 201;
    tk::StringList mDestinations;
    tk::StringList mModems;
};

// The stored fields of one destination: a label and an edit per field, at most five.
// What the two Default dialogs share: 1 runs the dialog's OnOk, 2 cancels, the other
// controls go to XDialog; OnDestroy does nothing.
class RecordDefaultDialog : public XDialog {
public:
    explicit RecordDefaultDialog(int16_t resId) : XDialog(resId) {}
    void OnDestroy() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
};

// A destination whose records do not load gets message 30242 and no dialog (DoModal 2).
class DestinationDefaultDialog : public RecordDefaultDialog {
public:
    static constexpr int kRows = DEST_ROWS;
    explicit DestinationDefaultDialog(uint16_t destinationId);

    int32_t DoModal() override;
    void OnCreate() override;
    void OnOk() override;

private:
    uint16_t wId;
    Destination mDest;
};

// The eleven command strings of one modem record; a record that does not load gets message
// 30242 and no dialog (DoModal 2).
class ModemDefaultDialog : public RecordDefaultDialog {
public:
    static constexpr int32_t kFirstEdit = MODEM_EDIT_FIRST;
    explicit ModemDefaultDialog(uint16_t modemId);

    int32_t DoModal() override;
    void OnCreate() override;
    void OnOk() override;

private:
    uint16_t wId;
    ModemStrings mModem;
};
