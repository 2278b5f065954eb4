// The modal dialog made from a dialog definition of the program's toolkit resources.
//
// The object lives on the stack of the command that runs it: constructed with the dialog's
// resource id, run with DoModal (1 OK, 2 Cancel, 4 No, 0 when no dialog was made), read,
// then let go. The buttons 1, 2 and 4 and the close box end it; subclasses override the
// slots to fill and check their controls (an OnOk that refuses the input returns without
// calling XDialog::OnOk, and the dialog stays open). Every dialog gets the shared dialog
// font and is centred on its parent.
//
// In French (gbUseFrench) the caption and control texts are replaced, before the dialog
// is made, from the text record (1200, resource id): DOS code page text ended by a NUL or
// by the end of the record, tokens separated by line ends (LF, CR LF or a lone CR; runs of
// line ends count as one), token 0 for the caption and token i for item i; a token whose
// first byte is 0x01 keeps the item's own text. The record is read exactly as stored and
// never past its end. Each dialog object works on its own copy of the definition, so the
// translated texts need no restoring.
#pragma once

#include <cstdint>
#include <string>

#include "gui_util/xwindow.h"

// Set by the program's start-up from KAppOptions::UseFrench.
extern bool gbUseFrench;

class XDialog : public XWindow {
public:
    explicit XDialog(int16_t resId);
    ~XDialog() override;

    void OnClose() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnCreate() override;
    void OnDestroy() override;

    virtual int32_t DoModal();
    virtual int32_t Run();
    virtual void TranslateControls(int16_t resId);
    virtual void OnOk();
    virtual void OnCancel();
    virtual void OnNo();

    // The definition this object made its dialog from (tests, and subclasses that edit it).
    tk::WinDef& Definition() { return mDlgRes; }

protected:
    tk::WinDef mDlgRes;
    int32_t mlResult = 0;
    bool mbOk = false;
};

// Applies the tokens of a type 1200 text (DOS code page bytes) to a definition: the rules
// above. Returns the number of tokens used.
size_t ApplyDialogTexts(const std::string& record, tk::WinDef& def);
