// EngineString: the engine's string of bytes for names and paths.
//
// A thin class over std::string with the members the engine uses. Characters are bytes in the
// DOS code page; MakeUpper and MakeLower change only the ASCII letters. Positions are 0-based;
// every member that takes a position or a count cuts it to the string instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class EngineString {
public:
    EngineString() = default;
    EngineString(const char* text) : mText(text ? text : "") {}  // NOLINT: implicit, as texts
    EngineString(const char* text, int count);
    EngineString(std::string_view text) : mText(text) {}
    EngineString(const EngineString&) = default;
    EngineString& operator=(const EngineString&) = default;
    EngineString& operator=(const char* text) {
        mText = text ? text : "";
        return *this;
    }

    int GetLength() const { return static_cast<int>(mText.size()); }
    bool IsEmpty() const { return mText.empty(); }
    // Character i; NUL outside the string.
    char GetAt(int i) const;

    EngineString& operator+=(const EngineString& other) {
        mText += other.mText;
        return *this;
    }
    EngineString& operator+=(char c) {
        mText += c;
        return *this;
    }
    EngineString& operator+=(const char* text) {
        if (text)
            mText += text;
        return *this;
    }
    friend EngineString operator+(const EngineString& a, const EngineString& b) {
        EngineString r(a);
        r += b;
        return r;
    }

    // Byte comparison with a text: negative, 0 or positive.
    int Compare(const char* text) const;
    // Equality of the characters (not of the pointers the conversion below would give).
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator==(const EngineString& other) const { return mText == other.mText; }

    void MakeUpper();
    void MakeLower();

    // `count` characters from `first`, cut at the end; from `first` to the end.
    EngineString Mid(int first, int count) const;
    EngineString Mid(int first) const;
    // The first / last n characters (all of them when the string is shorter).
    EngineString Left(int n) const;
    EngineString Right(int n) const;
    // Position of the first / last c; -1 when there is none.
    int Find(char c) const;
    int ReverseFind(char c) const;

    // The length becomes n: longer strings are cut there, shorter ones padded with NULs.
    // Returns the characters for writing (n bytes and a NUL).
    char* GetBufferSetLength(int n);
    void Empty() { mText.clear(); }

    const char* c_str() const { return mText.c_str(); }
    operator const char*() const { return mText.c_str(); }  // NOLINT: as the engine uses it
    const std::string& str() const { return mText; }

private:
    std::string mText;
};

}  // namespace engine
