// Imploded bodies: interoperation with Debian's libstorm in both directions,
// and damaged bodies.
#include "engine/imploded.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/dcl/dcl.h"
#include "stormcodec.h"
#include "testsupport.h"

namespace engine {
namespace {

using test::Bytes;
using test::StormExplode;
using test::StormImplode;

// Round trips between this engine's implode and explode code and libstorm, so that neither side is
// checked only against itself. Inputs are generated in memory, imploded by one side, and expanded
// by the other. Expansion by the engine goes through real files, with the body set between a
// header and trailing bytes to show where reading stops. The last test feeds cut, mis-sized and
// foreign bodies and checks the result code and a limit on the output length.
Bytes Corpus(int kind, size_t size) {
    // The seed depends only on kind and size, so a failing pair yields the same bytes on every
    // run.
    std::mt19937 random(static_cast<unsigned>(kind * 7919 + size));
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) {
        switch (kind) {
            case 0:
                // The text is 29 characters long, so i % 29 never reaches its terminating zero;
                // byte 29 is 'C' again.
                b[i] = static_cast<uint8_t>("Client TORCBA 1,234.56 .00 \r\n"[i % 29]);
                break;
            case 1:
                b[i] = static_cast<uint8_t>(random());
                break;
            case 2:
                b[i] = 0;
                break;
            default:
                // Each stretch of 97 bytes is 60 zeros followed by 37 values from 0 to 15.
                b[i] = static_cast<uint8_t>(i % 97 < 60 ? 0 : random() % 16);
                break;
        }
    }
    return b;
}

// Our implode, from memory to memory.
Bytes OurImplode(const Bytes& in, uint32_t mode, uint32_t dictionary) {
    struct Io {
        const Bytes* in;
        size_t at = 0;
        Bytes out;
    } io{&in, 0, {}};
    // The callbacks capture nothing; input, read position and output all travel through p.
    auto read = [](uint8_t* buffer, uint32_t size, void* p) -> int32_t {
        auto* s = static_cast<Io*>(p);
        // Clipping to what is left makes the last block short and every later call return 0.
        const size_t n = std::min<size_t>(size, s->in->size() - s->at);
        std::copy(s->in->begin() + static_cast<long>(s->at),
                  s->in->begin() + static_cast<long>(s->at + n), buffer);
        s->at += n;
        return static_cast<int32_t>(n);
    };
    auto write = [](const uint8_t* buffer, uint32_t size, void* p) -> int {
        static_cast<Io*>(p)->out.insert(static_cast<Io*>(p)->out.end(), buffer, buffer + size);
        return 1;
    };
    auto work = dcl::Workspace::Create();
    EXPECT_EQ(dcl::Implode(read, write, &io, *work, mode, dictionary), dcl::kOk);
    return io.out;
}

// Expands `body` placed after a 572-byte header, as a client file holds it,
// with a marker after it that must not be read; the expanded bytes and the
// result.
int ExplodeHere(const test::TempDir& dir, const Bytes& body, uint32_t size, Bytes& out) {
    test::WriteFile(dir / "old", test::Cat({Bytes(572, 0x11), body, Bytes(16, 0xEE)}));
    FileStream source, target;
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
    EXPECT_EQ(source.Open((dir / "old").c_str(), 0), 1);
    EXPECT_EQ(target.Open((dir / "new").c_str(), kOpenCreate), 1);
    // Explode is given no offset, so the source must already stand at the first byte of the body.
    source.Seek(572, kSeekBegin);
    ImplodedReader reader;
    const int result = reader.Explode(source, target, size);
    // The limit follows the size passed in, not the body's real length: with size 10 the position
    // may be 582 at most.
    EXPECT_LE(source.Tell(), static_cast<int32_t>(572 + size)) << "nothing past the body is read";
    // Closed before the file is read back by name.
    target.Close();
    out = test::ReadFile(dir / "new");
    return result;
}

TEST(engine_ImplodedReader, ExpandsBodiesImplodedByLibstorm) {
    test::TempDir dir;
    for (int kind = 0; kind < 4; ++kind) {
        for (size_t size : {size_t{1}, size_t{2}, size_t{1000}, size_t{70000}}) {
            const Bytes input = Corpus(kind, size);
            const Bytes body = StormImplode(input);
            Bytes out;
            EXPECT_EQ(ExplodeHere(dir, body, static_cast<uint32_t>(body.size()), out),
                      ImplodedReader::kExploded)
                << kind << "/" << size;
            EXPECT_EQ(out, input) << kind << "/" << size;
        }
    }
}

TEST(engine_ImplodedReader, BodiesImplodedHereExpandInLibstorm) {
    test::TempDir dir;
    for (int kind = 0; kind < 4; ++kind) {
        for (uint32_t mode : {uint32_t{dcl::kBinary}, uint32_t{dcl::kAscii}}) {
            // Each dictionary is smaller than the 30000-byte input, so the window has to slide.
            for (uint32_t dictionary : {1024u, 2048u, 4096u}) {
                const Bytes input = Corpus(kind, 30000);
                const Bytes body = OurImplode(input, mode, dictionary);
                Bytes there;
                EXPECT_TRUE(StormExplode(body, input.size(), there));
                EXPECT_EQ(there, input) << kind << " mode " << mode << " dictionary " << dictionary;
                Bytes here;
                EXPECT_EQ(ExplodeHere(dir, body, static_cast<uint32_t>(body.size()), here),
                          ImplodedReader::kExploded);
                EXPECT_EQ(here, input);
            }
        }
    }
}

TEST(engine_ImplodedReader, DamagedAndFalseBodies) {
    test::TempDir dir;
    const Bytes input = Corpus(0, 20000);
    const Bytes body = StormImplode(input);
    // The mode byte must be 0 or 1 and the dictionary byte 4 to 6: 'p' fails the first check,
    // while {0, 9} passes it and fails the second.
    const struct {
        const char* what;
        Bytes body;
        // Passed separately from the body so that the two can disagree.
        uint32_t size;
        int result;
    } rows[] = {
        {"a body cut in half",
         Bytes(body.begin(), body.begin() + static_cast<long>(body.size() / 2)),
         static_cast<uint32_t>(body.size() / 2), ImplodedReader::kDamaged},
        {"a size smaller than the body", body, static_cast<uint32_t>(body.size() - 3),
         ImplodedReader::kDamaged},
        {"not imploded (a bad mode byte)", test::Text("plain body"), 10,
         ImplodedReader::kNothingWritten},
        {"not imploded (a bad dictionary byte)", Bytes{0, 9, 1, 2}, 4,
         ImplodedReader::kNothingWritten},
        {"no compressed bytes", body, 0, ImplodedReader::kNothingWritten},
    };
    for (const auto& row : rows) {
        Bytes out;
        EXPECT_EQ(ExplodeHere(dir, row.body, row.size, out), row.result) << row.what;
        // Damaged bodies may leave partial output; only its length is limited, not its content.
        EXPECT_LE(out.size(), input.size()) << row.what;
    }
}

}  // namespace
}  // namespace engine
