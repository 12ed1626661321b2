#pragma once

#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

// A table with a fixed upper bound, indexed 0..ubound (an empty table has ubound -1).
// Reads outside the table give the empty value; a store outside it throws BoundsError,
// which callers turn into a clear message or error-log line.
class BoundsError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

template <class T>
class BoundedArray {
public:
    BoundedArray() = default;
    explicit BoundedArray(const char* name, qsizetype ubound = -1) : name_(name) { redim(ubound); }

    qsizetype ubound() const { return qsizetype(items_.size()) - 1; }
    qsizetype count() const { return qsizetype(items_.size()); }
    bool inRange(qsizetype i) const { return i >= 0 && i < qsizetype(items_.size()); }

    // New contents: ubound + 1 empty elements.
    void redim(qsizetype ubound) {
        items_.clear();
        items_.resize(size_t(std::max<qsizetype>(ubound + 1, 0)));
    }
    // Keeps the elements that stay within the new bound.
    void redimPreserve(qsizetype ubound) { items_.resize(size_t(std::max<qsizetype>(ubound + 1, 0))); }

    const T& operator[](qsizetype i) const { return inRange(i) ? items_[size_t(i)] : empty(); }
    const T& get(qsizetype i) const { return (*this)[i]; }

    T& at(qsizetype i) {
        if (!inRange(i)) throw BoundsError(message(i));
        return items_[size_t(i)];
    }
    void set(qsizetype i, T value) { at(i) = std::move(value); }

    // Grows the table by one element (for the tables without a fixed bound).
    void append(T value) { items_.push_back(std::move(value)); }
    // Removes element i; the elements after it move one place down and the bound drops by one.
    void removeAt(qsizetype i) {
        if (!inRange(i)) throw BoundsError(message(i));
        items_.erase(items_.begin() + i);
    }

    const char* name() const { return name_; }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

private:
    static const T& empty() {
        static const T value{};
        return value;
    }
    std::string message(qsizetype i) const {
        return std::string(name_ ? name_ : "array") + ": index " + std::to_string(i) + " outside 0.." +
               std::to_string(ubound());
    }

    const char* name_ = nullptr;
    std::vector<T> items_;
};

using TextArray = BoundedArray<QString>;
