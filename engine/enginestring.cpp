#include "engine/enginestring.h"

#include <algorithm>
#include <cstring>

namespace engine {

EngineString::EngineString(const char* text, int count) {
    if (!text || count <= 0)
        return;
    const size_t n = strnlen(text, static_cast<size_t>(count));
    mText.assign(text, n);
}

char EngineString::GetAt(int i) const {
    if (i < 0 || i >= GetLength())
        return '\0';
    return mText[static_cast<size_t>(i)];
}

int EngineString::Compare(const char* text) const {
    return std::strcmp(mText.c_str(), text ? text : "");
}

void EngineString::MakeUpper() {
    for (char& c : mText) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

void EngineString::MakeLower() {
    for (char& c : mText) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

EngineString EngineString::Mid(int first, int count) const {
    first = std::max(first, 0);
    if (count <= 0 || first >= GetLength())
        return EngineString();
    return EngineString(
        std::string_view(mText).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

EngineString EngineString::Mid(int first) const {
    return Mid(first, GetLength());
}

EngineString EngineString::Left(int n) const {
    return Mid(0, n);
}

EngineString EngineString::Right(int n) const {
    n = std::clamp(n, 0, GetLength());
    return Mid(GetLength() - n, n);
}

int EngineString::Find(char c) const {
    const size_t at = mText.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int EngineString::ReverseFind(char c) const {
    const size_t at = mText.rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

char* EngineString::GetBufferSetLength(int n) {
    mText.resize(static_cast<size_t>(std::max(n, 0)), '\0');
    return mText.data();
}

}  // namespace engine
