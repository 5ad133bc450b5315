// The record objects a database object has handed out, by table and id. It is asked for every
// record the host hands out and grows to every record an import writes, so it is one array with
// open addressing (linear probing, entries moved back on removal) rather than a node per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class RecordIndex {
public:
    struct Entry {
        int64_t id = 0;
        int32_t cls = 0;
        int32_t handle = 0;  // 0: the slot is free (handles start at 1)
    };

    // The handle of the record object of (cls, id), or 0.
    int32_t Find(int32_t cls, int64_t id) const {
        if (size_ == 0) return 0;
        for (size_t i = Home(cls, id);; i = (i + 1) & mask_) {
            const Entry& e = slots_[i];
            if (e.handle == 0) return 0;
            if (e.id == id && e.cls == cls) return e.handle;
        }
    }

    // Sets the handle of (cls, id), replacing one there was; handle must not be 0.
    void Put(int32_t cls, int64_t id, int32_t handle) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        for (size_t i = Home(cls, id);; i = (i + 1) & mask_) {
            Entry& e = slots_[i];
            if (e.handle == 0) {
                e = Entry{id, cls, handle};
                ++size_;
                return;
            }
            if (e.id == id && e.cls == cls) {
                e.handle = handle;
                return;
            }
        }
    }

    // Removes (cls, id); false when it was not there.
    bool Erase(int32_t cls, int64_t id) {
        if (size_ == 0) return false;
        size_t hole = Home(cls, id);
        for (;; hole = (hole + 1) & mask_) {
            const Entry& e = slots_[hole];
            if (e.handle == 0) return false;
            if (e.id == id && e.cls == cls) break;
        }
        // Entries after the hole that could not sit at their home slot move into it, so that
        // every entry stays reachable from its home without markers of removed ones.
        for (size_t j = (hole + 1) & mask_; slots_[j].handle != 0; j = (j + 1) & mask_) {
            size_t home = Home(slots_[j].cls, slots_[j].id);
            bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            hole = j;
        }
        slots_[hole] = Entry{};
        --size_;
        return true;
    }

    void Clear() {
        slots_.clear();
        mask_ = 0;
        size_ = 0;
    }

    size_t Size() const { return size_; }

    // The entries there are now, in no particular order.
    std::vector<Entry> Entries() const {
        std::vector<Entry> out;
        out.reserve(size_);
        for (const Entry& e : slots_)
            if (e.handle != 0) out.push_back(e);
        return out;
    }

private:
    // Ids are given in order, and the records made one after the other are the ones asked for
    // next: a run of kRun consecutive ids of a table shares one home block of slots, so that an
    // import's puts and finds stay in a few cache lines rather than one line each of a table
    // that outgrows the caches.
    static constexpr uint64_t kRun = 8;
    size_t Home(int32_t cls, int64_t id) const {
        uint64_t u = static_cast<uint64_t>(id);
        uint64_t h = (u / kRun) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(static_cast<uint32_t>(cls));
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<size_t>(h * kRun + u % kRun) & mask_;
    }

    void Grow() {
        std::vector<Entry> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        mask_ = slots_.size() - 1;
        size_ = 0;
        for (const Entry& e : old)
            if (e.handle != 0) Put(e.cls, e.id, e.handle);
    }

    std::vector<Entry> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

}  // namespace host
