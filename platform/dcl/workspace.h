// The working memory behind dcl::Workspace (internal to platform/dcl).
//
// Implode keeps a sliding window of the source (4096 bytes of history before the bytes being
// coded), hash chains over 4-byte prefixes, the latest position of every 3-byte prefix hash and
// of every 2-byte pair, and the arrays of the cost search over one segment. Explode keeps its
// input buffer and its output buffer, whose first 4096 bytes are the history that copies
// refer to.
// Table entries hold positions modulo 2^32 (modulo 2^8 for pairs), counted across calls: each
// call's positions begin more than a dictionary after the last position of the call before, so
// an entry an earlier call left is always out of reach; the tables are cleared only when the
// count restarts. Every candidate is also checked against the real bytes before use, so nothing
// left by an earlier call changes a result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dcl/dcl.h"

namespace dcl {

struct WorkspaceData {
    // Shared.
    static constexpr int kHistory = 4096;  // the largest dictionary
    static constexpr int kSlack = 16;      // room for word-wide reads and copies past the end

    // Implode.
    static constexpr int kSegment = 8192;  // positions per cost search
    static constexpr int kWindow = kHistory + 4 * kSegment;
    static constexpr int kHashBits = 14;
    static constexpr int kOutput = 32768;  // compressed bytes gathered per write

    uint8_t window[kWindow + kSlack];
    uint32_t head[1 << kHashBits];   // newest position of each 4-byte prefix hash
    uint32_t chain[kHistory];        // the next older position of the same hash
    uint32_t last3[1 << kHashBits];  // newest position of each 3-byte prefix hash
    uint8_t last2[1 << 16];          // newest position of each 2-byte pair
    // The cheapest way found to each position of a segment: its cost in bits and its last step
    // (a literal, length 1, or a copy), kept together so that each arrival touches one place.
    struct Node {
        uint32_t cost;
        uint16_t length;
        uint16_t distance;
    };
    Node nodes[kSegment + 1];
    uint32_t steps[kSegment + 1];
    uint8_t output[kOutput + kSlack];
    uint32_t nextPosition;  // the table position of the next call's first byte

    // Explode.
    static constexpr int kInput = 32768;
    static constexpr int kExpanded = 65536;  // expanded bytes gathered per write
    static constexpr int kExpandedBuffer = kHistory + kExpanded + 520 + kSlack;
    uint8_t input[kInput + kSlack];
    uint8_t expanded[kExpandedBuffer];
};

}  // namespace dcl
