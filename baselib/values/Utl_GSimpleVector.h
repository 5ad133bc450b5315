// The library's growable array of plain values (numbers, enumerations, pointers). Items are
// moved as raw memory; no constructor or destructor of an item runs, and a vector of pointers
// never deletes what they point to. Nothing checks indexes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace UTL {

// The part of a vector that does not depend on the item type: growth step, capacity and count. The
// array itself belongs to the derived template, which must keep count_ <= capacity_ and the
// capacity equal to the allocated length.
class ASimpleVector {
public:
    // A tag that picks the constructor reserving room without items. It keeps that call apart from
    // the one taking three plain integers, since an int does not convert to an enumeration by
    // itself.
    enum ECapacity { kCapacity = 0 };

    ASimpleVector() = default;
    // Negative capacities become 0 and growth steps below 1 become 1, so NewCapacity() always adds
    // at least one slot to an empty vector.
    ASimpleVector(ECapacity, int capacity, int growthStep)
        : growthStep_(static_cast<unsigned>(growthStep < 1 ? 1 : growthStep)),
          capacity_(static_cast<unsigned>(capacity < 0 ? 0 : capacity)) {}
    ASimpleVector(int capacity, int count, int growthStep)
        : growthStep_(static_cast<unsigned>(growthStep < 1 ? 1 : growthStep)),
          capacity_(static_cast<unsigned>(capacity < 0 ? 0 : capacity)),
          count_(static_cast<unsigned>(count < 0 ? 0 : count)) {}
    ASimpleVector(const ASimpleVector&) = default;
    ASimpleVector& operator=(const ASimpleVector&) = default;
    ~ASimpleVector() = default;

    // The capacity that the next single-item growth reaches: at least one growth step, and at
    // least double the capacity, so long vectors grow in amortised constant time per item.
    unsigned NewCapacity() const { return capacity_ + std::max(growthStep_, capacity_); }
    void RangeCheck(unsigned, const char*, int) const {}

    // An empty vector is left alone; without the test the unsigned count would wrap to a huge
    // value.
    void pop_back() {
        if (count_ > 0) --count_;
    }
    // Only the count is reset. The array and its capacity stay, so refilling the vector needs no
    // new allocation up to the old size.
    void clear() { count_ = 0; }
    void Clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    unsigned size() const { return count_; }
    unsigned getCount() const { return count_; }
    unsigned capacity() const { return capacity_; }
    unsigned growthStep() const { return growthStep_; }

protected:
    // With the default step of 16, single additions to an empty vector take the capacity through
    // 16, 32, 64; a vector built with 5 items goes to 21 first.
    unsigned growthStep_ = 16;
    unsigned capacity_ = 0;
    unsigned count_ = 0;
};

// Owns one heap array of capacity_ items, of which the first count_ are in use; items_ is null
// while the capacity is 0. Methods with Sorted in their names, and Contains, InsIndexOf and the
// set operations, search by halving and rely on ascending order, which the vector does not enforce
// or track.
template <class T>
class GSimpleVector : public ASimpleVector {
    // The memcpy and memmove calls below are defined only for types that can be copied byte by
    // byte.
    static_assert(std::is_trivially_copyable_v<T>, "GSimpleVector holds plain values only");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    GSimpleVector() = default;
    // Creates n items, all zero through the trailing parentheses of new; a negative n gives an
    // empty vector.
    explicit GSimpleVector(int n) : ASimpleVector(n, n, 16) {
        if (capacity_ > 0) items_ = new T[capacity_]();
    }
    GSimpleVector(int n, T value) : GSimpleVector(n) { std::fill(items_, items_ + count_, value); }
    // Allocates the capacity but leaves the count at 0, so the first additions need no growth.
    GSimpleVector(ECapacity tag, int capacity, int growthStep) : ASimpleVector(tag, capacity, growthStep) {
        if (capacity_ > 0) items_ = new T[capacity_]();
    }
    // The base copy must come first, because CopyArray takes the capacity and count from this
    // object.
    GSimpleVector(const GSimpleVector& other) : ASimpleVector(other) { CopyArray(other); }
    ~GSimpleVector() { delete[] items_; }

    GSimpleVector& operator=(const GSimpleVector& other) {
        if (this == &other) return *this;
        // The new array is allocated before the old one is freed, so a failed allocation leaves
        // this vector as it was.
        T* copy = other.capacity_ > 0 ? new T[other.capacity_] : nullptr;
        if (copy && other.count_ > 0) std::memcpy(copy, other.items_, other.count_ * sizeof(T));
        delete[] items_;
        items_ = copy;
        // Takes over count, capacity and growth step, which must match the array just installed.
        ASimpleVector::operator=(other);
        return *this;
    }

    bool operator==(const GSimpleVector& other) const {
        if (count_ != other.count_) return false;
        for (unsigned i = 0; i < count_; ++i)
            if (!(items_[i] == other.items_[i])) return false;
        return true;
    }
    bool operator!=(const GSimpleVector& other) const { return !(*this == other); }
    // Orders like words in a dictionary: the first differing item decides, and a vector that is a
    // prefix of another comes first. {1, 2} < {1, 3} and {1, 2} < {1, 2, 0}.
    bool operator<(const GSimpleVector& other) const {
        unsigned n = std::min(count_, other.count_);
        for (unsigned i = 0; i < n; ++i)
            if (!(items_[i] == other.items_[i])) return items_[i] < other.items_[i];
        return count_ < other.count_;
    }

    T& operator[](unsigned index) { return items_[index]; }
    const T& operator[](unsigned index) const { return items_[index]; }
    T& at(unsigned index) { return items_[index]; }
    const T& at(unsigned index) const { return items_[index]; }
    T getItem(int index) const { return items_[index]; }
    void setItem(int index, T value) { items_[index] = value; }
    T& front() { return items_[0]; }
    const T& front() const { return items_[0]; }
    // Needs at least one item, since count_ - 1 wraps around at 0.
    T& back() { return items_[count_ - 1]; }
    const T& back() const { return items_[count_ - 1]; }

    // Pointers into the array serve as iterators; they become stale as soon as a call grows or
    // replaces the array.
    T* begin() { return items_; }
    T* end() { return items_ + count_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    T* data() { return items_; }
    const T* data() const { return items_; }

    // Walks from the front, so order does not matter and the first of several equal items is
    // found; -1 if there is none.
    int IndexOf(const T& value) const {
        for (unsigned i = 0; i < count_; ++i)
            if (items_[i] == value) return static_cast<int>(i);
        return -1;
    }
    // The strict comparison keeps the first of several equal maxima; an empty vector gives -1.
    int IndexOfMaxValue() const {
        if (count_ == 0) return -1;
        unsigned best = 0;
        for (unsigned i = 1; i < count_; ++i)
            if (items_[best] < items_[i]) best = i;
        return static_cast<int>(best);
    }
    int IndexOfMinValue() const {
        if (count_ == 0) return -1;
        unsigned best = 0;
        for (unsigned i = 1; i < count_; ++i)
            if (items_[i] < items_[best]) best = i;
        return static_cast<int>(best);
    }
    // The first position whose item is not less than value, in an ascending vector. In {2, 4, 4,
    // 7}, 4 gives 1, 5 gives 3 and 9 gives 4, the count.
    int InsIndexOf(T value) const { return static_cast<int>(std::lower_bound(begin(), end(), value) - begin()); }
    // Sets index even when the value is missing: it is then the place to insert it. The bounds
    // test comes first because that place may be one past the last item.
    bool FindIndexOf(T value, unsigned& index) const {
        index = static_cast<unsigned>(InsIndexOf(value));
        return index < count_ && items_[index] == value;
    }
    bool ContainsSorted(T value) const {
        unsigned index = 0;
        return FindIndexOf(value, index);
    }
    // Searches by halving, so it suits ascending vectors; ContainsUnsorted serves the others.
    bool Contains(T value) const { return ContainsSorted(value); }
    bool ContainsUnsorted(T value) const { return IndexOf(value) != -1; }

    void push_back(const T& value) {
        T copy = value;  // may be an item of this vector: read before the array moves
        if (count_ == capacity_) reserve(NewCapacity());
        items_[count_++] = copy;
    }
    void Add(const T& value) { push_back(value); }
    void push_front(const T& value) { insert(begin(), value); }

    T* insert(T* position, const T& value) {
        // The position is turned into an index first, because reserve may free the array it points
        // into.
        unsigned index = static_cast<unsigned>(position - items_);
        T copy = value;
        if (count_ == capacity_) reserve(NewCapacity());
        // memmove is required here, as source and target overlap by all but one item.
        if (index < count_) std::memmove(items_ + index + 1, items_ + index, (count_ - index) * sizeof(T));
        items_[index] = copy;
        ++count_;
        return items_ + index;
    }
    void insert(T* position, unsigned n, const T& value) {
        if (n == 0) return;
        unsigned index = static_cast<unsigned>(position - items_);
        T copy = value;
        // Grows to exactly the needed size and not by doubling, so many small block inserts
        // reallocate each time.
        reserve(count_ + n);
        OpenGap(index, n);
        std::fill(items_ + index, items_ + index + n, copy);
        count_ += n;
    }
    void insert(T* position, const T* first, const T* last) {
        if (last <= first) return;
        unsigned index = static_cast<unsigned>(position - items_);
        unsigned n = static_cast<unsigned>(last - first);
        // Tested against the capacity, not the count, so a range in a cleared but still allocated
        // array is recognised too. The temporary has its own array, so the nested call takes the
        // direct path below.
        if (first >= items_ && first < items_ + capacity_) {
            // The source lies inside this vector: copy it out before the array moves.
            GSimpleVector source;
            source.insert(source.begin(), first, last);
            insert(items_ + index, source.begin(), source.end());
            return;
        }
        reserve(count_ + n);
        OpenGap(index, n);
        std::memcpy(items_ + index, first, n * sizeof(T));
        count_ += n;
    }
    // Closes the gap and returns the same address, which now holds the item that followed, or is
    // end() if the last one went. The position must point to an existing item.
    T* erase(T* position) {
        unsigned index = static_cast<unsigned>(position - items_);
        if (index + 1 < count_) std::memmove(items_ + index, items_ + index + 1, (count_ - index - 1) * sizeof(T));
        --count_;
        return position;
    }
    T* erase(T* first, T* last) {
        if (last <= first) return first;
        unsigned from = static_cast<unsigned>(first - items_), to = static_cast<unsigned>(last - items_);
        if (to < count_) std::memmove(items_ + from, items_ + to, (count_ - to) * sizeof(T));
        count_ -= to - from;
        return first;
    }
    void assign(unsigned n, const T& value) {
        // Copied first, since value may refer to an item that the refill overwrites.
        T copy = value;
        clear();
        insert(begin(), n, copy);
    }
    void assign(const T* first, const T* last) {
        if (first >= items_ && first < items_ + capacity_) {
            GSimpleVector source;
            source.insert(source.begin(), first, last);
            clear();
            insert(begin(), source.begin(), source.end());
            return;
        }
        clear();
        insert(begin(), first, last);
    }
    // A null source simply leaves the vector empty.
    void Assign(const GSimpleVector* other) {
        clear();
        if (other) append(*other);
    }
    void append(const GSimpleVector& other) {
        unsigned n = other.count_;  // other may be this vector
        if (n == 0) return;
        reserve(count_ + n);
        // Reads other.items_ after reserve, so when a vector is appended to itself the source is
        // the new array. {1, 2} becomes {1, 2, 1, 2}.
        std::memmove(items_ + count_, other.items_, n * sizeof(T));
        count_ += n;
    }
    void resize(unsigned n) { resize(n, T()); }
    // Shrinking only lowers the count and keeps the memory; growing fills the new places with
    // value, which is copied first as it may lie in the old array.
    void resize(unsigned n, const T& value) {
        if (n <= count_) {
            count_ = n;
            return;
        }
        T copy = value;
        reserve(n);
        std::fill(items_ + count_, items_ + n, copy);
        count_ = n;
    }
    // Never shrinks. Slots beyond the count are left uninitialised in the grown array, so callers
    // write them before raising count_.
    void reserve(unsigned n) {
        if (n == 0 || n <= capacity_) return;
        T* grown = new T[n];
        if (count_ > 0) std::memcpy(grown, items_, count_ * sizeof(T));
        delete[] items_;
        items_ = grown;
        capacity_ = n;
    }

    void Delete(int index) { erase(items_ + index); }
    // Removes the first equal item only and returns the index it had, or -1 if nothing matched.
    int Remove(const T& value) {
        int index = IndexOf(value);
        if (index >= 0) Delete(index);
        return index;
    }
    void Swap(int i, int j) { std::swap(items_[i], items_[j]); }
    void Reverse() { std::reverse(begin(), end()); }
    void Sort() { std::sort(begin(), end()); }

    // Inserts before any equal items and returns the index, or -1 if the value exists and
    // duplicates are refused. Adding 5 to {2, 4, 7} returns 2.
    int AddSorted(T value, bool allowDuplicates) {
        unsigned index = 0;
        if (FindIndexOf(value, index) && !allowDuplicates) return -1;
        insert(items_ + index, value);
        return static_cast<int>(index);
    }
    // Deletes one item, the first of a run of equals; DelAllSorted repeats the search until the
    // run is gone.
    void DelSorted(T value) {
        unsigned index = 0;
        if (FindIndexOf(value, index)) erase(items_ + index);
    }
    void DelAllSorted(T value) {
        unsigned index = 0;
        while (FindIndexOf(value, index)) erase(items_ + index);
    }
    void DelSortedAll(T value) { DelAllSorted(value); }
    // Only other has to be ascending here; this vector may be in any order and keeps it.
    void DelAllSorted(const GSimpleVector& other) {
        if (other.empty()) return;
        // Runs from the end so that a deletion shifts only items already examined.
        for (unsigned i = count_; i-- > 0;)
            if (other.ContainsSorted(items_[i])) Delete(static_cast<int>(i));
    }
    // This vector must be ascending, while other may be in any order. A value met again is refused
    // by AddSorted, so {1, 3} with {3, 2, 2} gives {1, 2, 3}.
    void Union(const GSimpleVector& other) {
        if (&other == this) return;  // every item is already present
        for (unsigned i = 0; i < other.count_; ++i) AddSorted(other.items_[i], false);
    }
    // Keeps the items also found in other, which must be ascending; repeated items of this vector
    // survive as often as they occur.
    void Intersect(const GSimpleVector& other) {
        if (&other == this) return;
        for (unsigned i = count_; i-- > 0;)
            if (!other.ContainsSorted(items_[i])) Delete(static_cast<int>(i));
    }
    // The shorter vector is walked and the longer one searched by halving, which keeps the number
    // of searches low.
    void Intersect(const GSimpleVector& a, const GSimpleVector& b) {
        if (a.count_ < b.count_)
            DoIntersect(a, b);
        else
            DoIntersect(b, a);
    }
    // Clears this vector before reading x and y, so both must be other vectors. y must be
    // ascending; the result is ascending and holds each value once, whatever the order of x.
    void DoIntersect(const GSimpleVector& x, const GSimpleVector& y) {
        clear();
        for (unsigned i = x.count_; i-- > 0;)
            if (y.ContainsSorted(x.items_[i])) AddSorted(x.items_[i], false);
    }

private:
    // Allocates the full capacity of the source, not just its count, so that capacity_ stays true
    // for the new array.
    void CopyArray(const GSimpleVector& other) {
        if (capacity_ > 0) items_ = new T[capacity_];
        if (count_ > 0) std::memcpy(items_, other.items_, count_ * sizeof(T));
    }
    // Moves the tail up by n places. The caller must have reserved the room, and afterwards fills
    // the gap and raises count_ itself.
    void OpenGap(unsigned index, unsigned n) {
        if (index < count_) std::memmove(items_ + index + n, items_ + index, (count_ - index) * sizeof(T));
    }

    T* items_ = nullptr;
};

// Keeps including files from instantiating these three again; the matching definitions stand in
// the .cpp file.
extern template class GSimpleVector<int>;
extern template class GSimpleVector<int64_t>;
extern template class GSimpleVector<double>;

}  // namespace UTL

