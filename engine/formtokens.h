// Form tokens: one 16-bit state word per form of a client file, and their translation from
// the numbering of an older return definition.
//
// Bits 0-1 of a word are a two-bit state, bits 2-7 a six-bit value, bits 8-15 a byte. A word
// is 274 (0x0112) when the array is made, 290 (0x0122) once a new file's default texts are
// loaded, 273 (0x0111) before a transfer through "fmtoken".
//
// Token numbers are a version-independent numbering of forms. "tkn2fm" (type "402 ") gives
// per token number the current token index (0xFFFF none); "fm2tkn" of a data version's type
// ("301 ") gives per token index of that version its token number; "t1fm2tkn" replaces it for
// the edition "QB" when the file has no Quebec part. The client file's token section entry
// holds the position, the number of stored words and the numbering (99: token-number order,
// else the token-index order of the file's data version). A table entry or a stored word
// that the resource or the file does not hold reads as none; indexes outside the array are
// ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/filestream.h"
#include "engine/streamholder.h"

namespace engine {

inline constexpr uint16_t kTokensCreated = 274;
inline constexpr uint16_t kTokensDefaults = 290;
inline constexpr uint16_t kTokensTransfer = 273;
inline constexpr uint16_t kTokenNumberOrder = 99;

class TokenArray {
public:
    TokenArray() = default;
    virtual ~TokenArray() = default;

    // 628 words of 274: 1, or 0 when they cannot be allocated.
    int Init();
    void Reset();             // every word 290
    void ResetForTransfer();  // every word 273

    // Word i without the mask bits, OR (value AND mask); nothing for i outside the array.
    void SetBits(int i, uint16_t value, uint16_t mask);
    // Word i AND mask, or -1 for i outside the array.
    int32_t GetBits(int i, uint16_t mask) const;
    void SetLowBits(int i, uint16_t v);
    int32_t GetLowBits(int i) const;
    void SetMidBits(int i, uint16_t v);
    int32_t GetMidBits(int i) const;
    void SetHighByte(int i, uint16_t v);
    int32_t GetHighByte(int i) const;

    int Count() const { return static_cast<int>(mWords.size()); }
    uint16_t Word(int i) const { return mWords[static_cast<size_t>(i)]; }
    void SetWord(int i, uint16_t word);  // nothing for i outside the array

private:
    std::vector<uint16_t> mWords;
};

// TokenMap: a second array of token words; it is made, allocated and destroyed, and nothing
// else uses it.
class TokenMap {
public:
    TokenMap() = default;
    virtual ~TokenMap() = default;
    // 628 zero words: 1, or 0 when they cannot be allocated.
    int Allocate();
    int Count() const { return static_cast<int>(words_.size()); }

private:
    std::vector<uint16_t> words_;
};

// Reads the stored words of `section` from `stream` into their current token indexes:
// 1 done; 0 when a translation resource is missing (the words are then as they were) or the
// file ends inside the section (the words read before it are kept).
int ConvertFormTokens(FileStream& stream, int dataVersion, int quebecPresent,
                      const SectionEntry& section, TokenArray& tokens);

// Writes one word per token number at the stream's position (290 for a token number without
// a form) and describes the section (numbering 99): 1, or 0 when "tkn2fm" is missing.
int WriteFormTokens(FileStream& stream, SectionEntry& section, const TokenArray& tokens);

// Reads (`reading` 1) or writes the words through the index list "fmtoken".
void TransferFormTokens(FileStream& stream, int version, int reading, TokenArray& tokens);

}  // namespace engine
