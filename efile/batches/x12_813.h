// What the three families of X12 813 writers share (Federal x12f813.h, Send x12s813.h, Quebec
// x12q813.h): the segment mechanics, the segment counter, the interchange envelope and the
// value forms.
//
// A batch is an interchange of 813 transaction sets, one per return, in one functional group:
//   ISA*00*<10 blanks>*00*<10 blanks>*ZZ*<sender, 15>*ZZ*<receiver, 15>*!!!!!!*!!!!*U*00300*
//       !!!!!!!!!*1*<P|T>*:                           (105 characters and the CR)
//   GS*TF*<transmitter code>*<application>*YYMMDD*HHMM*!!!!!!!!!*X*003041
//   ST*813*0001 ... SE*<segments of the set>*0001     once per return
//   GE*<sets>*!!!!!!!!!
//   IEA*1*!!!!!!!!!
// The '!' runs are the placeholders that the transmission fills in when it sends the batch
// (the ISA's date, time and control number at offsets 70, 77 and 90; GS06, GE02, IEA02).
// Segments end with one CR, without line feed; elements are separated by '*'.
//
// Values. Texts of the returns go in as the documents store them (the DOS character set),
// never as formats. "% 13s" is the text right-aligned in 13 characters and cut to them; "%09ld"
// a number in 9 digits with leading zeros. Day numbers are written YYMMDD (the year's last two
// digits) or CCYYMMDD.
//
// The segment counter belongs to the builder: a 16-bit count of the segments of the current
// set. ST sets it to 1, every segment written between ST and SE adds 1 (a writer that has
// nothing to write adds nothing), SE adds 1 and writes the total. ISA, GS, GE and IEA do not
// count.
//
// Each writer builds its whole segment before anything is written, writes it in one piece and
// flushes the stream. Results: 1 when written, or when a conditional writer has nothing to
// write; 0 after one message, with nothing of the segment written except after a failed write:
//   25 (the stream's name)        the write failed;
//   30000                         Transmission_Type missing or neither 132 nor 133 (ISA),
//                                 Federal_Dest missing or 0 (BTI), or a destination field that
//                                 holds a separator; the destination getters report their own
//                                 failures (30000);
//   30221 (return, form, element) a value of the return cannot go into the batch: a text holds
//                                 '*', ':', CR or LF, or a number is negative or wider than its
//                                 element (those would add elements or segments, or change a
//                                 number);
//   30222 (return, segment id)    the segment would be longer than 255 characters (the work
//                                 buffer of the format's writers; the sending stamp reads
//                                 segments of at most 298), or the set longer than 65535.
// The return named is the client file that the builder is writing (X12ReturnScope), or the
// stream's name when a writer is called outside a build.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "efile/x12/x12segment.h"
#include "main/docforms.h"
#include "platform/toolkit/strlist.h"

class BatchProgress;
class KFile;
class KForm;
class KFormCopy;

// A value of a return cannot go into an X12 batch (the return, the form, the element).
constexpr uint16_t MSG_X12_VALUE_REFUSED = 30221;
// A segment of a return would be too long, or its set hold too many segments (the return, the
// segment's id).
constexpr uint16_t MSG_X12_SEGMENT_TOO_LONG = 30222;

// The longest segment, without its terminator.
constexpr size_t X12_813_MAX_SEGMENT = 255;

// The client file named by the writers' messages while it lives (the builder's current return).
class X12ReturnScope {
public:
    explicit X12ReturnScope(const std::string& path);
    ~X12ReturnScope();
    X12ReturnScope(const X12ReturnScope&) = delete;
    X12ReturnScope& operator=(const X12ReturnScope&) = delete;

private:
    const std::string* previous_;
};

// A segment built from the elements of one form copy. Texts taken from the copy are checked
// before they go in; the first value refused is remembered for the message.
class Seg813 {
public:
    Seg813(std::string_view id, const KFormCopy* copy);

    // The program's own text; each '*' in it starts a new element ("T6*T1*47*RCCET").
    Seg813& Lit(std::string_view text);
    // A text taken from element elt (or derived from it) as one element.
    Seg813& Text(std::string_view text, uint16_t elt);
    // The element's stored text.
    Seg813& Elt(uint16_t elt);
    // "% Ns" of the element: right-aligned in width blanks, cut to width.
    Seg813& Right(uint16_t elt, size_t width);
    // A number of element elt: "%0Nld" (width > 0) or "%ld" (width 0).
    Seg813& Num(int64_t value, size_t width, uint16_t elt);
    // A day number of element elt as YYMMDD (bFull false) or CCYYMMDD.
    Seg813& Date(int32_t dayNumber, bool bFull, uint16_t elt);
    // A text known to be clean (the program's or already checked) as one element.
    Seg813& Clean(std::string_view text);
    // width placeholder characters; the sub-element separator (ISA16).
    Seg813& Hold(size_t width);
    Seg813& SubSeparator();

    const KFormCopy* copy() const { return copy_; }
    const std::string& id() const { return id_; }
    bool refused() const { return refused_; }
    uint16_t refusedElt() const { return refusedElt_; }
    const X12Segment& segment() const { return seg_; }

private:
    void Refuse(uint16_t elt);

    std::string id_;
    X12Segment seg_;
    const KFormCopy* copy_;
    bool refused_ = false;
    uint16_t refusedElt_ = 0;
};

// Writes a built segment (the header's rules); counter null for ISA, GS, GE and IEA. 1, or 0
// after its message.
int Write813(KFile& stream, uint16_t* counter, const Seg813& segment);

// The element's text as the batch carries it (the getter's text in the DOS character set).
std::string X12Text(const KFormCopy* copy, uint16_t elt);
// The current copy of a form (null for a null form).
const KFormCopy* X12Copy(const KForm* form);
// The leading decimal digits of a text.
std::string LeadingDigits(std::string_view text);
// Characters 1-3 and 5-7 of a postal code ("K1A 0B1" -> "K1A", "0B1").
std::string PostalHead(std::string_view text);
std::string PostalTail(std::string_view text);

// The common segment shapes over one copy (counted; null copy for fixed text):
//   Write813Fixed  "<id>*<text>" of the program's text ("FGS", "FX");
//   Write813Text   "<id>*<lead>*<element's text>"; with bSkipEmpty nothing for an empty text;
//   Write813Long   "<id>*<lead>*<element's long "%ld">"; with bSkipZero nothing for 0;
//   Write813Date   "DTM*<lead>*<element's day number YYMMDD, or CCYYMMDD with bFull>".
// A lead may hold '*' (each starts an element): "MRS*" gives "TIA*MRS**<value>".
int Write813Fixed(KFile& stream, uint16_t* counter, const char* id, const char* text);
int Write813Text(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* id,
                 const char* lead, uint16_t elt, bool bSkipEmpty = false);
int Write813Long(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* id,
                 const char* lead, uint16_t elt, bool bSkipZero = false);
int Write813Date(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* lead,
                 uint16_t elt, bool bFull);

// The envelope. batchType is the file kind (0 Federal, 2 Quebec, 3 Send): the destination of
// the sender and receiver ids and of the transmitter code.
//   ISA: the receiver is "REVCANPR" (132) or "REVCANTR" (133), or with bDestinationReceiver
//        the destination's receiver id (GetDestReceiverId); both ids are blank-padded or cut
//        to 15 characters.
//   GS:  the transmitter code of the first return's main form, then application.
//   BTI: "BTI*" + head + "*" + today + "**45*" + "% 13s" of element idElt + "*46*" + the
//        5-character transmitter code + "*" + tail. The code: [EFile] Federal_Dest 15 gives
//        the first five characters of element idElt, any other id GetTransmitterCode.
int Write813Isa(KFile& stream, uint16_t batchType, bool bDestinationReceiver);
int Write813Gs(KFile& stream, uint16_t batchType, const KForm* mainForm,
               std::string_view application);
int Write813St(KFile& stream, uint16_t* counter, int32_t set);
int Write813Bti(KFile& stream, uint16_t* counter, uint16_t batchType, const KForm* form,
                uint16_t idElt, std::string_view head, std::string_view tail);
int Write813Se(KFile& stream, uint16_t* counter, int32_t set);
int Write813Ge(KFile& stream, int32_t sets);
int Write813Iea(KFile& stream, int32_t groups);

// The builder of an X12 batch over the outline of batchbuild.h: isa before the first return is
// read, gs from the first return's main form, one set per return (set number = the return's
// number, which is also NOST of its batch.dbf row), then GE with the number of returns and IEA
// with 1. The progress window shows (30015, 0). 1, or 0 after a message (or Cancel).
using X12SetWriter =
    std::function<int(KFile&, uint16_t* counter, int32_t set, const KReadForms& forms)>;
int BuildX12Batch(KFile& stream, tk::StringList& list, const std::vector<uint16_t>& forms,
                  const std::function<int(KFile&)>& isa,
                  const std::function<int(KFile&, const KForm*)>& gs, const X12SetWriter& set,
                  BatchProgress* progress, std::vector<int32_t>* rows);
