#include "engine/packed.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kernel/kbytes.h"

namespace engine {

int PackState::AttachBuffer(uint8_t* memory, uint32_t size) {
    ReleaseBuffer();
    if (memory) {
        mpChunk = memory;
        mOwned = false;
    } else {
        mpChunk = new (std::nothrow) uint8_t[size];
        if (!mpChunk)
            return 0;
        mOwned = true;
    }
    mChunkSize = size;
    return 1;
}

void PackState::ReleaseBuffer() {
    if (mOwned)
        delete[] mpChunk;
    mpChunk = nullptr;
    mChunkSize = 0;
    mOwned = false;
}

namespace {

// The packed bytes of one run, read through the state's input buffer up to the run's end.
class PackedInput {
public:
    PackedInput(FileStream& stream, uint32_t toRead, uint8_t* buffer)
        : mStream(stream), mToRead(toRead), mBuffer(buffer) {}

    bool Fill() {
        const uint32_t want = std::min(mToRead, kPackInputSize);
        mFilled = want ? mStream.Read(mBuffer, want) : 0;
        mToRead -= std::min(mToRead, want);
        if (mFilled < want) {
            mToRead = 0;  // the file ended before the run did
            mTruncated = true;
        }
        mCursor = 0;
        return mFilled > 0;
    }
    // The next byte, or -1 at the end of the run.
    int Next() {
        if (mCursor == mFilled && !Fill())
            return -1;
        return mBuffer[mCursor++];
    }
    bool Truncated() const { return mTruncated; }

private:
    FileStream& mStream;
    uint32_t mToRead;
    uint8_t* mBuffer;
    uint32_t mFilled = 0;
    uint32_t mCursor = 0;
    bool mTruncated = false;
};

// The decoded bytes, cut at the output's end.
class PackedOutput {
public:
    PackedOutput(uint8_t* output, uint32_t size) : mOut(output), mSize(size) {}
    // False when the byte did not fit.
    bool Put(uint8_t byte) {
        if (mWritten == mSize)
            return false;
        mOut[mWritten++] = byte;
        return true;
    }
    bool Repeat(uint8_t byte, int n) {
        for (int i = 0; i < n; ++i) {
            if (!Put(byte))
                return false;
        }
        return true;
    }
    uint32_t Written() const { return mWritten; }

private:
    uint8_t* mOut;
    uint32_t mSize;
    uint32_t mWritten = 0;
};

// Decodes the codes after the signature.
int DecodeCodes(PackedInput& in, PackedOutput& out) {
    for (;;) {
        const int code = in.Next();
        if (code < 0)
            return kUnpackOk;
        bool fits = true;
        switch (code) {
            case kPackZeros:
            case kPackBlanks: {
                const int n = in.Next();
                if (n < 0)
                    return kUnpackBadCode;
                fits = out.Repeat(code == kPackZeros ? 0x00 : 0x20, n);
                break;
            }
            case kPackCents:
                fits = out.Put('.') && out.Put('0') && out.Put('0');
                break;
            case kPackLiteral: {
                const int n = in.Next();
                if (n < 0)
                    return kUnpackBadCode;
                for (int i = 0; i < n && fits; ++i) {
                    const int b = in.Next();
                    if (b < 0)
                        return kUnpackBadCode;
                    fits = out.Put(static_cast<uint8_t>(b));
                }
                break;
            }
            case kPackByte: {
                const int c = in.Next();
                if (c < 0)
                    return kUnpackBadCode;
                fits = out.Put(static_cast<uint8_t>(c));
                break;
            }
            case kPackByteZeros: {
                const int c = in.Next();
                const int n = c < 0 ? -1 : in.Next();
                if (n < 0)
                    return kUnpackBadCode;
                fits = out.Put(static_cast<uint8_t>(c)) && out.Repeat(0x00, n);
                break;
            }
            default:
                return kUnpackBadCode;
        }
        if (!fits)
            return kUnpackShort;
    }
}

}  // namespace

int PackUnpacker(uint8_t* output, uint32_t outputSize, uint32_t packedLength, FileStream& stream,
                 PackState& state) {
    state.mDecoded = 0;
    // A run shorter than its signature holds nothing to read.
    if (packedLength < sizeof kPackSignature)
        return kUnpackShort;
    uint8_t signature[sizeof kPackSignature];
    if (stream.Read(signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, kPackSignature, sizeof signature) != 0) {
        stream.Seek(0, kSeekBegin);
        return kUnpackShort;
    }
    PackedInput in(stream, packedLength - sizeof kPackSignature, state.mInput);
    if (!in.Fill())
        return kUnpackShort;
    PackedOutput out(output, outputSize);
    const int result = DecodeCodes(in, out);
    state.mDecoded = out.Written();
    // A run cut off by the end of the file is short, however its codes ended.
    if (result == kUnpackOk && in.Truncated())
        return kUnpackShort;
    return result;
}

int ReadPackedChunks(FileStream& out, FileStream& in, uint32_t sectionLength, PackState& state) {
    if (!state.ChunkBuffer())
        return 0;
    int32_t position = in.Tell();
    uint32_t remaining = sectionLength;
    while (remaining != 0) {
        uint8_t header[4];
        if (remaining < sizeof header || in.Read(header, sizeof header) != sizeof header)
            return 0;
        const uint16_t rawLength = GetLE16(header);
        const uint16_t packedLength = GetLE16(header + 2);
        if (rawLength > state.ChunkSize())
            return 0;
        if (packedLength > remaining - sizeof header)
            return 0;
        const int result = PackUnpacker(state.ChunkBuffer(), rawLength, packedLength, in, state);
        if (result != kUnpackOk || state.Decoded() != rawLength)
            return 0;
        out.Write(state.ChunkBuffer(), rawLength);
        if (out.HasWriteError())
            return 0;
        position += static_cast<int32_t>(sizeof header + packedLength);
        remaining -= static_cast<uint32_t>(sizeof header + packedLength);
        in.Seek(position, kSeekBegin);
    }
    return 1;
}

namespace {

// Where a code other than a literal can begin at raw[i].
bool StartsCode(const uint8_t* raw, uint32_t i, uint32_t count) {
    if (i + 3 <= count && raw[i] == '.' && raw[i + 1] == '0' && raw[i + 2] == '0')
        return true;
    if (i + 3 <= count && (raw[i] == 0x00 || raw[i] == 0x20) && raw[i + 1] == raw[i] &&
        raw[i + 2] == raw[i])
        return true;
    // A byte followed by a zero byte joins the zeros (134 c n).
    return i + 2 <= count && raw[i + 1] == 0x00;
}

uint32_t RunLength(const uint8_t* raw, uint32_t i, uint32_t count, uint8_t byte, uint32_t most) {
    uint32_t n = 0;
    while (i + n < count && raw[i + n] == byte && n < most)
        ++n;
    return n;
}

}  // namespace

uint32_t PackRun(std::vector<uint8_t>& out, const uint8_t* raw, uint32_t count) {
    const size_t begin = out.size();
    out.insert(out.end(), kPackSignature, kPackSignature + sizeof kPackSignature);
    uint32_t i = 0;
    while (i < count) {
        const uint8_t c = raw[i];
        if (i + 3 <= count && c == '.' && raw[i + 1] == '0' && raw[i + 2] == '0') {
            out.push_back(kPackCents);
            i += 3;
            continue;
        }
        if (c == 0x00 || c == 0x20) {
            const uint32_t n = RunLength(raw, i, count, c, 255);
            if (n >= 3) {
                out.push_back(c == 0x00 ? kPackZeros : kPackBlanks);
                out.push_back(static_cast<uint8_t>(n));
                i += n;
                continue;
            }
        }
        if (i + 2 <= count && raw[i + 1] == 0x00) {
            const uint32_t n = RunLength(raw, i + 1, count, 0x00, 254);
            out.push_back(kPackByteZeros);
            out.push_back(c);
            out.push_back(static_cast<uint8_t>(n));
            i += 1 + n;
            continue;
        }
        // A literal: up to the next place where another code begins, at most 255 bytes.
        uint32_t n = 1;
        while (i + n < count && n < 255 && !StartsCode(raw, i + n, count))
            ++n;
        if (n == 1) {
            out.push_back(kPackByte);
            out.push_back(c);
        } else {
            out.push_back(kPackLiteral);
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), raw + i, raw + i + n);
        }
        i += n;
    }
    return static_cast<uint32_t>(out.size() - begin);
}

uint32_t PackChunk(FileStream& stream, const uint8_t* raw, uint32_t count, PackState& state) {
    std::vector<uint8_t> packed;
    PackRun(packed, raw, count);
    stream.Write(packed.data(), static_cast<uint32_t>(packed.size()));
    if (stream.HasWriteError()) {
        state.SetError();
        return 0;
    }
    return static_cast<uint32_t>(packed.size());
}

uint32_t WritePackedChunks(FileStream& out, FileStream& in, uint32_t length, PackState& state) {
    if (!state.ChunkBuffer() || state.ChunkSize() == 0) {
        state.SetError();
        return 0;
    }
    uint32_t total = 0;
    while (length != 0) {
        const uint32_t raw = std::min(length, state.ChunkSize());
        if (in.Read(state.ChunkBuffer(), raw) != raw || raw > 0xFFFF) {
            state.SetError();
            return total;
        }
        const int32_t headerAt = out.Tell();
        uint8_t header[4] = {};
        out.Write(header, sizeof header);
        const uint32_t packed = PackChunk(out, state.ChunkBuffer(), raw, state);
        if (packed == 0 || packed > 0xFFFF) {
            state.SetError();
            return total;
        }
        const int32_t endAt = out.Tell();
        PutLE16(header, static_cast<uint16_t>(raw));
        PutLE16(header + 2, static_cast<uint16_t>(packed));
        out.Seek(headerAt, kSeekBegin);
        out.Write(header, sizeof header);
        out.Seek(endAt, kSeekBegin);
        total += 4 + packed;
        length -= raw;
    }
    if (out.HasWriteError())
        state.SetError();
    return total;
}

}  // namespace engine
