// The section and key tables of the INI settings.
#include <cstdio>

#include "kernel/kassert.h"
#include "kernel/kini.h"

namespace {

const char* const kSections[NUMBER_OF_INI_SECTIONS] = {
    "[Path]",         "[Resources]",     "[FormsManager]", "[Print]",
    "[Application]",  "[EFile]",         "[CustomColors]", "[Char_Colors]",
    "[Graph_Colors]", "[DefaultColors]", "[English]",      "[French]",
};

const char* const kKeys[NUMBER_OF_DEFINED_KEYS - 100] = {
    "Clients",
    "Batch",
    "Forms",
    "ZerbinPath",
    "Fmts",
    "Received",
    "Resources",
    "TempFiles",
    "ApplicFormat",
    "Title",
    "Description",
    "DefaultPrintFormat",
    "Calc_On",
    "PrinterTimeOut",
    "Assume_Download",
    "Close_F5",
    "Use_French",
    "PrintSettings1",
    "PrintSettings2",
    "Mode_50_lines",
    "Color_scheme",
    "Network_lock",
    "File_max_open",
    "File_limit",
    "Federal_Dest",
    "Quebec_Dest",
    "EPS_Dest",
    "Advanced_User",
    "Zerbin",
    "Modem",
    "Port",
    "Baud",
    "Line",
    "Protocol",
    "Transmission_Type",
    "Batch_Number",
    "ISA_Number",
    "GS_Number",
    "Reception_Number",
    "Transmission_Number",
    "ESP_Number",
    "SanityCheck",
    "Menu_Bg",
    "Menu_Fg",
    "Menu_Mnemonic",
    "Menu_Disabled",
    "Form_Manager_Bg",
    "Form_Manager_Fg",
    "Form_Manager_Border",
    "Form_Manager_Bmp_Fg",
    "Form_Manager_Diag_Bg",
    "Form_Manager_Diag_Fg",
    "Status_Bar_Bg",
    "Status_Bar_Fg",
    "Status_Bar_3D_TL",
    "Status_Bar_3D_BR",
    "Key_Applic_Bg",
    "Key_Asset_Bg",
    "Key_Attach_Bg",
    "Key_CCA_Bg",
    "Key_Client_Letter_Bg",
    "Key_Comparison_Bg",
    "Key_Diagnostics_Bg",
    "Key_Jacket_Sched_Bg",
    "Key_Profile_Bg",
    "Key_Report_Bg",
    "Key_Slip_Bg",
    "Key_Status_Bg",
    "Key_Stat_Report_Bg",
    "Key_Form_Fg",
    "Key_Form_Border",
    "Key_Form_Bmp_Bg",
    "Key_Form_Bmp_Fg",
    "Key_Browse_Select_Bg",
    "Key_Browse_Select_Fg",
    "Key_Input_Field_Bg",
    "Key_Input_Field_Fg",
    "Key_Calc_Field_Bg",
    "Key_Calc_Field_Fg",
    "Key_Override_Field_Fg",
    "Key_Overridden_Field_Fg",
    "Key_Dialog_Bg",
    "Key_Dialog_Fg",
    "Key_Control_Bg",
    "Key_Control_Fg",
    "Key_Control_Disabled",
    "Key_Control_Mnemonic",
    "Key_Control_Sbar_Bg",
    "Key_Control_Sbar_Fg",
};

}  // namespace

void GetIniSectionName(KString& out, int section) {
    out.Assign(section >= 0 && section < NUMBER_OF_INI_SECTIONS ? kSections[section] : "");
}

void GetIniKeyName(KString& out, int nKeyId) {
    if (!KRTL_CHECK(nKeyId < NUMBER_OF_DEFINED_KEYS) || nKeyId < 0) {
        out.Assign("");
        return;
    }
    if (nKeyId < 100) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", nKeyId);
        out.Assign(buf);
    } else {
        out.Assign(kKeys[nKeyId - 100]);
    }
}
