#pragma once
// An array of plain values that only grows, for the drawn places of a sheet: most of a
// drawing's geometry, added one at a time to millions. It grows by reallocation, which moves a
// large block by remapping its pages rather than copying them, so that each page is written
// once: a vector's doubling would write every page again into a new block, and hold both
// blocks at the moment it moves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace dxf2csv::ruled {

template <class T>
class GrowingArray {
    // Moved by reallocation and dropped by free(): no constructor or destructor may need to run.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray& other) { *this = other; }
    GrowingArray(GrowingArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    GrowingArray& operator=(const GrowingArray& other) {
        if (this == &other) return *this;
        size_ = 0;
        reserve(other.size_);
        if (other.size_ != 0) std::memcpy(static_cast<void*>(data_), other.data_, other.size_ * sizeof(T));
        size_ = other.size_;
        return *this;
    }
    GrowingArray& operator=(GrowingArray&& other) noexcept {
        if (this == &other) return *this;
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }
    ~GrowingArray() { std::free(data_); }

    /// Throws std::bad_alloc when the memory cannot be had.
    void push_back(T value) {
        if (size_ == capacity_) reserve(capacity_ < kFirstCapacity ? kFirstCapacity : capacity_ * 2);
        data_[size_++] = value;
    }
    /// Room for `capacity` values in all; throws std::bad_alloc when it cannot be had.
    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        if (capacity > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    /// Keeps the memory for values to come.
    void clear() noexcept { size_ = 0; }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const T* data() const noexcept { return data_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    // A contiguous range: a std::span views it.

private:
    /// The first block: a drawing with anything drawn in it most often has a good deal of it.
    static constexpr std::size_t kFirstCapacity = 1024;

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace dxf2csv::ruled
