#pragma once
// Cell lists written the way the statement routines are reviewed: a text of items separated by
// commas (or semicolons), each turned into CellRoll rows and list steps at compile time, so
// that a list reads as it was written and a wrong item stops the build.
//
// Items:
//   a               old cell a into element a
//   a-b             cells a to b into the elements of the same numbers
//   a-b step 2      every second one of them
//   a>c   a-b>c-d   old cell a into element c; a range into a range of the same length
//   (m1) (m2)       after an item: CopyOldFieldToCell's postal code / telephone mode
//   *               after an item: the copy override
//   date d>A/B      RollDateCells of old cell d into elements A and B
//   code a[-b] (table t)  each cell's number looked up in code table t, its text into the
//                   element of the same number
//   blocks          the two amount blocks of the statement, where they run within the list
// The rows of consecutive cell items form one Cells step; the other items are steps of their
// own, in the order written.

#include <array>
#include <cstddef>
#include <cstdint>

#include "rollforward/rollroutine.h"

enum class ListOp : uint8_t { Cells, Date, Code, Blocks };

// Cells: the next `a` rows; Date: old cell a into elements b and c; Code: cell a, table b.
struct ListStep {
    ListOp op = ListOp::Cells;
    uint16_t a = 0, b = 0, c = 0;
};

struct CellNotation {
    static constexpr size_t kMax = 1536;
    char text[kMax] = {};
    size_t size = 0;
    template <size_t N>
    consteval CellNotation(const char (&s)[N]) {  // NOLINT(google-explicit-constructor)
        static_assert(N <= kMax, "cell list too long");
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
        size = N - 1;
    }
};

struct ListCounts {
    size_t rows = 0;
    size_t steps = 0;
};

// Reads a notation; with null outputs it only counts.
class ListParser {
public:
    constexpr ListParser(const char* text, size_t size, uint16_t form, CellRoll* rows,
                         ListStep* steps)
        : text_(text), size_(size), form_(form), rows_(rows), steps_(steps) {}

    constexpr ListCounts Run() {
        Blanks();
        while (at_ < size_) {
            Item();
            Blanks();
            if (at_ < size_) {
                if (text_[at_] != ',' && text_[at_] != ';')
                    Fail();
                ++at_;
                Blanks();
            }
        }
        return counts_;
    }

private:
    // Not constant: a malformed list stops the compilation where it is parsed.
    static void Fail() { throw "malformed cell list"; }

    constexpr void Blanks() {
        while (at_ < size_ && text_[at_] == ' ')
            ++at_;
    }
    constexpr bool Word(const char* word) {
        size_t n = 0;
        while (word[n] != '\0')
            ++n;
        if (at_ + n > size_)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (text_[at_ + i] != word[i])
                return false;
        at_ += n;
        return true;
    }
    constexpr bool IsDigit() const { return at_ < size_ && text_[at_] >= '0' && text_[at_] <= '9'; }
    constexpr uint16_t Number() {
        if (!IsDigit())
            Fail();
        uint32_t value = 0;
        while (IsDigit())
            value = value * 10 + static_cast<uint32_t>(text_[at_++] - '0');
        if (value == 0 || value > 0xFFFF)
            Fail();
        return static_cast<uint16_t>(value);
    }
    constexpr void Step(ListOp op, uint16_t a, uint16_t b = 0, uint16_t c = 0) {
        if (steps_)
            steps_[counts_.steps] = ListStep{op, a, b, c};
        ++counts_.steps;
    }
    constexpr void Row(uint16_t oldCell, uint16_t element, CellReading reading, uint8_t mark) {
        if (rows_)
            rows_[counts_.rows] = CellRoll{oldCell, form_, element, reading, mark};
        ++counts_.rows;
        if (lastWasCells_) {
            if (steps_)
                ++steps_[counts_.steps - 1].a;
        } else {
            Step(ListOp::Cells, 1);
            lastWasCells_ = true;
        }
    }

    constexpr void Item() {
        if (Word("date ")) {
            const uint16_t d = Number();
            if (!Word(">"))
                Fail();
            const uint16_t a = Number();
            if (!Word("/"))
                Fail();
            Step(ListOp::Date, d, a, Number());
            lastWasCells_ = false;
        } else if (Word("code ")) {
            const uint16_t first = Number();
            const uint16_t last = Word("-") ? Number() : first;
            Blanks();
            if (!Word("(table "))
                Fail();
            const uint16_t table = Number();
            if (!Word(")") || last < first)
                Fail();
            for (uint32_t c = first; c <= last; ++c)
                Step(ListOp::Code, static_cast<uint16_t>(c), table);
            lastWasCells_ = false;
        } else if (Word("blocks")) {
            Step(ListOp::Blocks, 0);
            lastWasCells_ = false;
        } else {
            Cells();
        }
    }

    constexpr void Cells() {
        const uint16_t first = Number();
        uint16_t last = first, stride = 1;
        if (Word("-")) {
            last = Number();
            if (Word(" step "))
                stride = Number();
        }
        uint16_t target = first;
        bool moved = false;
        if (Word(">")) {
            moved = true;
            target = Number();
            if (Word("-") && Number() - target != last - first)
                Fail();
        }
        CellReading reading = CellReading::Copy;
        if (Word("(m1)"))
            reading = CellReading::PostalCode;
        else if (Word("(m2)"))
            reading = CellReading::Telephone;
        const uint8_t mark = Word("*") ? 1 : 0;
        if (last < first || (moved && stride != 1))
            Fail();
        for (uint32_t c = first; c <= last; c += stride)
            Row(static_cast<uint16_t>(c), static_cast<uint16_t>(target + (c - first)), reading,
                mark);
    }

    const char* text_;
    size_t size_;
    uint16_t form_;
    CellRoll* rows_;
    ListStep* steps_;
    size_t at_ = 0;
    ListCounts counts_{};
    bool lastWasCells_ = false;
};

// The rows and steps of a notation for the new form `Form`.
template <CellNotation Text, uint16_t Form>
struct CellList {
    static constexpr ListCounts kCounts =
        ListParser(Text.text, Text.size, Form, nullptr, nullptr).Run();
    struct Parsed {
        std::array<CellRoll, kCounts.rows> rows{};
        std::array<ListStep, kCounts.steps> steps{};
    };
    static constexpr Parsed Parse() {
        Parsed parsed{};
        ListParser(Text.text, Text.size, Form, parsed.rows.data(), parsed.steps.data()).Run();
        return parsed;
    }
    static constexpr Parsed kParsed = Parse();
    static constexpr std::span<const CellRoll> Rows() { return kParsed.rows; }
    static constexpr std::span<const ListStep> Steps() { return kParsed.steps; }
};
