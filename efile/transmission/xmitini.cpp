/*
 * Composes the text of XMIT.INI from the settings, the chosen destination and the list of files,
 * and writes it to disk. BuildXmitIni first lets MarkContacts decide from the file names and the
 * federal destination which services are to be called; those marks then select the sections. Each
 * section writer appends to one XmitText and returns 0 after a message as soon as a needed setting
 * is missing or unusable. The caller's text is set only when all sections succeeded, so
 * BuildXmitIni also serves as a check without output, while WriteXmitIni builds and saves.
 */
#include "efile/transmission/xmitini.h"

#include <cstdio>
#include <string_view>

#include "efile/core/dest.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "kernel/kappoptions.h"
#include "kernel/kini.h"
#include "kernel/kreplacefile.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"

namespace {

// The destination range includes both ends. Each range has one address for production and one for
// test.
struct NodeAddress {
    int firstDest, lastDest;
    char carrier;
    const char* production;
    const char* test;
};

constexpr NodeAddress kNodeAddresses[] = {
    {11, 12, 'D', "92100110", "92100120"},
    {13, 14, 'F', "30600130", "30600140"},
};
// Used for a destination outside the ranges above, whatever the transmission type.
constexpr char kOtherCarrier = 'D';
constexpr const char* kOtherNodeAddress = "92100999";

// The services a list marks.
struct Contacts {
    bool federal = false;
    bool oxaEdi = false;
    bool oxaFed = false;
    bool oxa2000 = false;
    bool pellor = false;
    bool AnyOxa() const { return oxaEdi || oxaFed || oxa2000; }
};

// Files are classed by the first letter of the name part alone, in either case: "s0012.pro" gives
// 'S' and counts as federal.
char FirstLetter(const std::string& path) {
    return charset::UpperAscii(*GetFileNamePart(path.c_str()));
}

bool IsFederalFile(const std::string& path) {
    const char c = FirstLetter(path);
    return c == 'F' || c == 'S';
}

bool IsOtherFile(const std::string& path) {
    return FirstLetter(path) == 'O';
}

// A CR or LF inside a value would end its line early, and the rest would be read as a line of its
// own.
bool HasLineBreak(std::string_view text) {
    return text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos;
}

// Sets exactly one mark per call. A destination that is not one of the three named ones counts as
// the plain federal service.
void MarkFederalService(Contacts& c, int fedDest) {
    if (fedDest == DEST_OXA_EDI)
        c.oxaEdi = true;
    else if (fedDest == DEST_OXA_FED)
        c.oxaFed = true;
    else if (fedDest == DEST_PELLOR)
        c.pellor = true;
    else
        c.federal = true;
}

Contacts MarkContacts(const tk::StringList& list, int transmit, int fedDest) {
    Contacts c;
    for (const auto& e : list) {
        if (IsFederalFile(e.text))
            MarkFederalService(c, fedDest);
        else if (IsOtherFile(e.text))
            c.oxa2000 = true;
    }
    // With transmit 0 the list may hold no federal file, yet the service must still be called to
    // fetch from it, so it is marked in any case.
    if (!transmit)
        MarkFederalService(c, fedDest);
    return c;
}

// Reads an [EFile] number; 0 after message 30000 when it is missing.
int ReadSetting(int keyId, int* value) {
    // Read into a 16-bit value first; *value is left alone when the setting is missing.
    int16_t v = 0;
    if (!ReadIniInt(INI_SECTION_EFILE, keyId, &v, EFILE_INI)) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    *value = v;
    return 1;
}

class XmitText {
public:
    void Section(const char* name) { text_ += std::string("[") + name + "]\r\n"; }
    void EndSection() { text_ += "\r\n"; }
    void Line(std::string_view key, std::string_view value) {
        text_.append(key);
        text_ += '=';
        text_.append(value);
        text_ += "\r\n";
    }
    // The numbered lines of the files that pass the test.
    template <class Pred>
    void Files(const tk::StringList& list, Pred pred) {
        int n = 0;
        for (const auto& e : list) {
            // The number rises only for a line that is written, so there are no gaps: with F1, O1
            // and F2 and the federal test, the lines are 1=F1 and 2=F2.
            if (pred(e.text) && XmitIniCanList(e.text))
                Line(std::to_string(++n), e.text);
        }
    }
    std::string& text() { return text_; }

private:
    std::string text_;
};

// The text of the first field of a kind (empty when the destination lacks it). 0 after
// message 30000 when it would break the file's lines.
int FieldText(const Destination& dest, uint16_t kind, std::string& out) {
    out.clear();
    // A field the destination lacks is no error: the value is empty, and FieldLine still writes
    // the key with nothing after the equals sign.
    if (!dest.FindField(kind, nullptr, nullptr, &out))
        out.clear();
    if (HasLineBreak(out)) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    return 1;
}

int FieldLine(XmitText& x, const Destination& dest, uint16_t kind, const char* key) {
    std::string value;
    if (!FieldText(dest, kind, value))
        return 0;
    x.Line(key, value);
    return 1;
}

int WriteEnvironment(XmitText& x, const Contacts& c) {
    x.Section("ENVIRONMENT");
    x.Line("Language", KAppOptions::UseFrench(TheAppOptions()) ? "F" : "E");
    x.Line("Software", "T");
    x.Line("IsColor", "Yes");
    // The letters can combine: a federal file for a plain federal destination together with an 'O'
    // file gives "FI".
    std::string letters;
    if (c.federal)
        letters += 'F';
    if (c.AnyOxa())
        letters += 'I';
    if (c.pellor)
        letters += 'H';
    x.Line("Contact", letters);
    x.EndSection();
    return 1;
}

int WriteModem(XmitText& x) {
    int port = 0, baud = 0;
    if (!ReadSetting(INI_KEY_PORT, &port) || !ReadSetting(INI_KEY_BAUD, &baud))
        return 0;
    x.Section("Modem");
    // PORT_COM1 + 2 gives '1' + 2, so "3". A port outside the four, like an unlisted speed below,
    // leaves its line out instead of failing.
    if (port >= PORT_COM1 && port <= PORT_COM1 + 3)
        x.Line("ComPort", std::string(1, static_cast<char>('1' + port - PORT_COM1)));
    if (baud == BAUD_2400)
        x.Line("BaudRate", "2400");
    else if (baud == BAUD_4800)
        x.Line("BaudRate", "4800");
    else if (baud == BAUD_9600)
        x.Line("BaudRate", "9600");
    x.Line("DialUp", "Yes");
    x.EndSection();
    return 1;
}

int WriteMessage(XmitText& x) {
    int modemId = 0, line = 0;
    if (!ReadSetting(INI_KEY_MODEM, &modemId) || !ReadSetting(INI_KEY_LINE, &line))
        return 0;
    ModemStrings modem;
    // The sign is tested before the cast, since -1 would otherwise turn into the id 65535.
    if (modemId <= 0 || !modem.Load(static_cast<uint16_t>(modemId))) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    // All strings are checked before the first line of the section, including those that may not
    // be written later.
    for (int i = 0; i < ModemStrings::kStringCount; ++i) {
        if (HasLineBreak(modem.GetString(i))) {
            KReportError(MSG_SETTING_MISSING);
            return 0;
        }
    }
    struct Slot {
        int slot;
        const char* key;
    };
    static constexpr Slot kBefore[] = {{ModemStrings::Init, "Init"},
                                       {ModemStrings::HangUp, "HangUp"}};
    static constexpr Slot kAfter[] = {
        {ModemStrings::Ok, "Ok"},         {ModemStrings::Connect, "Connect"},
        {ModemStrings::Busy, "Busy"},     {ModemStrings::NoAnswer, "NoAnswer"},
        {ModemStrings::Voice, "Voice"},   {ModemStrings::NoCarrier, "NoCarrier"},
        {ModemStrings::NoDial, "NoDial"}, {ModemStrings::Error, "Error1"},
    };
    x.Section("Message");
    // Empty strings are left out here and in the second loop, so no key appears without a value.
    for (const Slot& s : kBefore) {
        const std::string v = modem.GetString(s.slot);
        if (!v.empty())
            x.Line(s.key, v);
    }
    const std::string signal = modem.GetString(ModemStrings::Signal);
    // Only the two standard dial commands give way to the line setting: "ATDT" on a pulse line is
    // written as "ATDP", while a string such as "ATDT9," goes out unchanged. With a standard
    // command and a line setting that is neither pulse nor tone, no Signal line is written.
    if (!charset::EqualNoCase(signal, "ATDP") && !charset::EqualNoCase(signal, "ATDT"))
        x.Line("Signal", signal);
    else if (line == LINE_PULSE)
        x.Line("Signal", "ATDP");
    else if (line == LINE_TONE)
        x.Line("Signal", "ATDT");
    for (const Slot& s : kAfter) {
        const std::string v = modem.GetString(s.slot);
        if (!v.empty())
            x.Line(s.key, v);
    }
    x.EndSection();
    return 1;
}

int WriteCarrier(XmitText& x, int fedDest) {
    for (const NodeAddress& n : kNodeAddresses) {
        // Destination 13, for example, skips the first range and matches the second, which gives
        // carrier 'F'.
        if (fedDest < n.firstDest || fedDest > n.lastDest)
            continue;
        int type = 0;
        if (!ReadSetting(INI_KEY_TRANSMISSION_TYPE, &type))
            return 0;
        // Any other type is refused here, so the choice below can take "not production" to mean
        // test. The setting is read only for destinations within a range.
        if (type != TRANSMISSION_PRODUCTION && type != TRANSMISSION_TEST) {
            KReportError(MSG_SETTING_MISSING);
            return 0;
        }
        x.Line("Carrier", std::string(1, n.carrier));
        x.Line("NodeAddress", type == TRANSMISSION_PRODUCTION ? n.production : n.test);
        return 1;
    }
    x.Line("Carrier", std::string(1, kOtherCarrier));
    x.Line("NodeAddress", kOtherNodeAddress);
    return 1;
}

int WriteFederal(XmitText& x, const tk::StringList& list, const Destination& dest, int fedDest) {
    int protocol = 0;
    if (!ReadSetting(INI_KEY_PROTOCOL, &protocol))
        return 0;
    x.Section("Federal");
    x.Line("Manual", "No");
    if (!FieldLine(x, dest, FIELD_PHONE, "Phone"))
        return 0;
    // Indexed by the distance from PROTOCOL_XMODEM, so the order must follow the protocol
    // constants. The range test guards the index; a value outside it writes no Protocol line.
    static constexpr const char* kProtocols[] = {"X", "1K", "Z", "K"};
    if (protocol >= PROTOCOL_XMODEM && protocol <= PROTOCOL_KERMIT)
        x.Line("Protocol", kProtocols[protocol - PROTOCOL_XMODEM]);
    if (!WriteCarrier(x, fedDest))
        return 0;
    // The same BoxId and BoxPassword keys are filled from different fields: a fixed-record
    // destination uses its box fields and adds the network sign-on, the others use the sender id
    // and are flagged as EDI.
    if (dest.GetType() == DEST_TYPE_FIXED) {
        if (!FieldLine(x, dest, FIELD_NUI, "Nui") ||
            !FieldLine(x, dest, FIELD_NUI_PASSWORD, "NuiPassword") ||
            !FieldLine(x, dest, FIELD_BOX_ID, "BoxId") ||
            !FieldLine(x, dest, FIELD_BOX_PASSWORD_2, "BoxPassword"))
            return 0;
    } else {
        if (!FieldLine(x, dest, FIELD_SENDER_ID, "BoxId") ||
            !FieldLine(x, dest, FIELD_BOX_PASSWORD, "BoxPassword"))
            return 0;
        x.Line("EDI", "Yes");
    }
    x.Files(list, IsFederalFile);
    x.EndSection();
    return 1;
}

// One sign-on section serves every Oxa service. Its values come from the federal destination, even
// when only an 'O' file brought Oxa in.
int WriteOxa(XmitText& x, const Destination& dest) {
    x.Section("Oxa");
    x.Line("Manual", "No");
    if (!FieldLine(x, dest, FIELD_PHONE, "Phone") ||
        !FieldLine(x, dest, FIELD_SENDER_ID, "BoxId") ||
        !FieldLine(x, dest, FIELD_BOX_PASSWORD, "BoxPassword"))
        return 0;
    x.EndSection();
    return 1;
}

int WriteOxa2000(XmitText& x, const tk::StringList& list) {
    int espDest = 0;
    if (!ReadSetting(INI_KEY_EPS_DEST, &espDest))
        return 0;
    Destination esp;
    if (espDest <= 0 || !esp.Load(static_cast<uint16_t>(espDest))) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    x.Section("Oxa2000");
    // The 'O' files are listed only when this setting names the Oxa2000 destination; otherwise the
    // section stays without files.
    if (espDest == DEST_OXA_2000)
        x.Files(list, IsOtherFile);
    x.EndSection();
    return 1;
}

}  // namespace

bool XmitIniCanList(const std::string& path) {
    return !HasLineBreak(path);
}

int BuildXmitIni(const tk::StringList& list, int transmit, std::string& text) {
    int fedDest = 0;
    if (!ReadSetting(INI_KEY_FEDERAL_DEST, &fedDest))
        return 0;
    Destination dest;
    // As with the modem id, zero and negative values are refused before the cast to 16 bits.
    if (fedDest <= 0 || !dest.Load(static_cast<uint16_t>(fedDest))) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    const Contacts c = MarkContacts(list, transmit, fedDest);
    XmitText x;
    if (!WriteEnvironment(x, c) || !WriteModem(x) || !WriteMessage(x))
        return 0;
    if (c.federal && !WriteFederal(x, list, dest, fedDest))
        return 0;
    if (c.AnyOxa() && !WriteOxa(x, dest))
        return 0;
    if (c.oxa2000 && !WriteOxa2000(x, list))
        return 0;
    // All marks for federal files come from the same fedDest, so at most one of these two is set,
    // and federal is then not set. The files therefore appear here instead of in the Federal
    // section, not in both.
    if (c.oxaEdi || c.oxaFed) {
        x.Section(c.oxaEdi ? "OxaEDI" : "OxaFed");
        x.Files(list, IsFederalFile);
        x.EndSection();
    }
    // Reached only when every section succeeded; after an earlier failure the partial text is
    // dropped with x and the caller's string keeps its old content.
    text = std::move(x.text());
    return 1;
}

// Must be given the list as it stands after preparation, because the numbered file lines are made
// from it.
int WriteXmitIni(const tk::StringList& list, int transmit) {
    std::string text;
    if (!BuildXmitIni(list, transmit, text))
        return 0;
    // Readable by the user only, and under its name only once it is whole.
    if (!KReplaceFileBytes(XMIT_INI, text, KReplaceMode::kOwnerOnly)) {
        KReportError(MSG_WRITE_ERROR, {XMIT_INI});
        return 0;
    }
    return 1;
}
