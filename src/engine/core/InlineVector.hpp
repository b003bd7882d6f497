#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace quorvale::engine {

// A vector that keeps its first N elements inside itself and uses the heap only beyond them. The
// collision code's contact and hit lists are a handful long and live on the caller's stack, so a tick
// allocates nothing, and a query made while another query's list is being walked has its own list.
// Elements are trivially copyable (pointers and small records).
template <class T, std::size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(N > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVector() = default;
    InlineVector(const InlineVector& other) { append(other.begin(), other.end()); }
    InlineVector(InlineVector&& other) noexcept { steal(other); }
    InlineVector& operator=(const InlineVector& other) {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this != &other) {
            release();
            steal(other);
        }
        return *this;
    }
    ~InlineVector() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    // Whether the elements have outgrown the inline room.
    bool onHeap() const { return data_ != inlineData(); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void push_back(const T& value) {
        if (size_ == capacity_) {
            const T copy = value;  // value may live in this vector
            grow(capacity_ * 2);
            ::new (static_cast<void*>(data_ + size_)) T(copy);
        } else {
            ::new (static_cast<void*>(data_ + size_)) T(value);
        }
        ++size_;
    }
    // Removes one element, keeping the order of the others; returns the position after it.
    T* erase(T* at) {
        std::copy(at + 1, end(), at);
        --size_;
        return at;
    }
    void clear() { size_ = 0; }

private:
    T* inlineData() { return reinterpret_cast<T*>(storage_); }
    const T* inlineData() const { return reinterpret_cast<const T*>(storage_); }

    void append(const T* first, const T* last) {
        for (; first != last; ++first) push_back(*first);
    }
    void grow(std::size_t capacity) {
        T* bigger = std::allocator<T>().allocate(capacity);
        std::uninitialized_copy(begin(), end(), bigger);
        release();
        data_ = bigger;
        capacity_ = capacity;
    }
    void release() {
        if (onHeap()) std::allocator<T>().deallocate(data_, capacity_);
        data_ = inlineData();
        capacity_ = N;
    }
    void steal(InlineVector& other) {
        if (other.onHeap()) {
            data_ = other.data_;
            capacity_ = other.capacity_;
            size_ = other.size_;
            other.data_ = other.inlineData();
            other.capacity_ = N;
        } else {
            size_ = 0;
            append(other.begin(), other.end());
        }
        other.size_ = 0;
    }

    alignas(T) unsigned char storage_[N * sizeof(T)];
    T* data_ = inlineData();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

}  // namespace quorvale::engine
