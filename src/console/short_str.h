// ShortStr: a text of at most 255 single-byte characters (code page 895), the one string type of the
// dialogue. Everything that builds a longer text cuts it to 255 characters.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace brondel {

class ShortStr {
public:
    static constexpr std::size_t Capacity = 255;

    ShortStr() = default;
    // Only the characters in use are copied: a text is usually far shorter than its 255 bytes.
    ShortStr(const ShortStr& other) : length_(other.length_) {
        std::memcpy(data_.data(), other.data_.data(), length_);
    }
    ShortStr& operator=(const ShortStr& other) {
        length_ = other.length_;
        std::memmove(data_.data(), other.data_.data(), length_);
        return *this;
    }
    ShortStr(std::string_view s) { assign(s); }          // NOLINT: texts convert freely
    ShortStr(const char* s) : ShortStr(std::string_view(s)) {}  // NOLINT
    ShortStr(const std::string& s) : ShortStr(std::string_view(s)) {}  // NOLINT

    void assign(std::string_view s) {
        length_ = static_cast<std::uint8_t>(s.size() < Capacity ? s.size() : Capacity);
        if (length_ > 0) std::memmove(data_.data(), s.data(), length_);
    }

    std::size_t size() const { return length_; }
    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    void clear() { length_ = 0; }

    // 0-based access; the byte value of a character is `byte(i)`.
    char& operator[](std::size_t i) { return data_[i]; }
    char operator[](std::size_t i) const { return data_[i]; }
    std::uint8_t byte(std::size_t i) const { return static_cast<std::uint8_t>(data_[i]); }
    char back() const { return data_[length_ - 1]; }

    std::string_view view() const { return {data_.data(), length_}; }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }

    // Appending beyond 255 characters drops the rest.
    ShortStr& operator+=(std::string_view s) {
        for (char c : s) {
            if (length_ == Capacity) break;
            data_[length_++] = c;
        }
        return *this;
    }
    ShortStr& operator+=(char c) {
        if (length_ < Capacity) data_[length_++] = c;
        return *this;
    }
    void push_back(char c) { *this += c; }
    void pop_back() {
        if (length_ > 0) --length_;
    }
    // Removes `count` characters from 0-based position `pos`.
    void erase(std::size_t pos, std::size_t count = 1) {
        if (pos >= length_) return;
        if (count > length_ - pos) count = length_ - pos;
        for (std::size_t i = pos; i + count < length_; ++i) data_[i] = data_[i + count];
        length_ = static_cast<std::uint8_t>(length_ - count);
    }
    // Inserts at 0-based position `pos`; a full text drops its last character.
    void insert(std::size_t pos, char c) {
        if (pos > length_) pos = length_;
        if (length_ < Capacity) ++length_;
        for (std::size_t i = length_ - 1; i > pos; --i) data_[i] = data_[i - 1];
        if (pos < length_) data_[pos] = c;
    }
    // Characters from 0-based `pos`, at most `count` of them.
    ShortStr substr(std::size_t pos, std::size_t count = Capacity) const {
        if (pos >= length_) return {};
        return ShortStr(view().substr(pos, count));
    }

    friend bool operator==(const ShortStr& a, const ShortStr& b) { return a.view() == b.view(); }
    friend bool operator==(const ShortStr& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ShortStr& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const ShortStr& a, const std::string& b) { return a.view() == std::string_view(b); }

    friend ShortStr operator+(ShortStr a, std::string_view b) {
        a += b;
        return a;
    }
    friend ShortStr operator+(ShortStr a, const char* b) {
        a += std::string_view(b);
        return a;
    }
    friend ShortStr operator+(ShortStr a, char b) {
        a += b;
        return a;
    }
    friend ShortStr operator+(ShortStr a, const ShortStr& b) {
        a += b.view();
        return a;
    }
    friend ShortStr operator+(std::string_view a, const ShortStr& b) {
        ShortStr r(a);
        r += b.view();
        return r;
    }
    friend ShortStr operator+(const char* a, const ShortStr& b) { return std::string_view(a) + b; }

private:
    // left uninitialised: only the first length_ characters are ever read
    std::array<char, Capacity> data_;
    std::uint8_t length_ = 0;
};

}  // namespace brondel
