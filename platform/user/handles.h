// The table behind every kind of 16-bit handle of the layer.
//
// A handle is index | generation << 10, with index 1..1023. Kill() makes a handle stale at
// once (Get answers nullptr from then on); Recycle() gives its slot back for reuse, which
// the window table does only when no dispatch into the window is running any more. New
// slots are taken until there are 1023; after that free slots are reused oldest first, and
// every reuse moves the slot's generation on, so a handle value comes back only after
// about 65,000 objects of its kind were made.
// Objects never move: a pointer from Get stays good until the slot is recycled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace user {

template <typename T>
class HandleTable {
public:
    static constexpr uint16_t kIndexBits = 10;
    static constexpr uint16_t kMaxIndex = (1u << kIndexBits) - 1;

    // The new object's handle, or 0 when all 1023 slots are in use.
    uint16_t Add(T value) {
        uint16_t index;
        if (slots_.size() < kMaxIndex) {
            slots_.emplace_back();
            index = static_cast<uint16_t>(slots_.size());
        } else if (!free_.empty()) {
            index = free_.front();
            free_.pop_front();
        } else {
            return 0;
        }
        Slot& s = slots_[index - 1];
        s.value = std::move(value);
        s.live = true;
        s.parked = false;
        ++live_;
        return Handle(index, s.gen);
    }

    T* Get(uint16_t handle) {
        Slot* s = SlotOf(handle);
        return s != nullptr && s->live ? &s->value : nullptr;
    }

    // Makes the handle stale; the object stays in place until Recycle.
    bool Kill(uint16_t handle) {
        Slot* s = SlotOf(handle);
        if (s == nullptr || !s->live)
            return false;
        s->live = false;
        s->parked = true;
        --live_;
        return true;
    }

    // Frees a killed slot for reuse (the handle given is the one that was killed).
    void Recycle(uint16_t handle) {
        uint16_t index = handle & kMaxIndex;
        if (index == 0 || index > slots_.size())
            return;
        Slot& s = slots_[index - 1];
        if (s.live || !s.parked || s.gen != (handle >> kIndexBits))
            return;
        s.parked = false;
        s.value = T();
        s.gen = static_cast<uint8_t>((s.gen + 1) & 63);
        free_.push_back(index);
    }

    bool Remove(uint16_t handle) {
        if (!Kill(handle))
            return false;
        Recycle(handle);
        return true;
    }

    size_t LiveCount() const { return live_; }

    // Calls f(handle, value) for every live object, in slot order.
    template <typename F>
    void ForEach(F f) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].live)
                f(Handle(static_cast<uint16_t>(i + 1), slots_[i].gen), slots_[i].value);
        }
    }

private:
    struct Slot {
        T value{};
        uint8_t gen = 0;
        bool live = false;
        bool parked = false;  // killed, not yet recycled
    };

    static uint16_t Handle(uint16_t index, uint8_t gen) {
        return static_cast<uint16_t>(index | (gen << kIndexBits));
    }

    Slot* SlotOf(uint16_t handle) {
        uint16_t index = handle & kMaxIndex;
        if (index == 0 || index > slots_.size())
            return nullptr;
        Slot& s = slots_[index - 1];
        return s.gen == (handle >> kIndexBits) ? &s : nullptr;
    }

    std::deque<Slot> slots_;
    std::deque<uint16_t> free_;
    size_t live_ = 0;
};

}  // namespace user
