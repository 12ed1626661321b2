#pragma once

#include <QString>

#include <algorithm>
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

// The elements past the last one written are kept only as a count: the storage for the whole bound
// is reserved (so references stay valid while the table fills) but is touched only as rows are
// written. A conversion of a few rows thus does not pay for a table of 100000.
template <class T>
class BoundedArray {
public:
    BoundedArray() = default;
    explicit BoundedArray(const char* name, qsizetype ubound = -1) : name_(name) { redim(ubound); }

    qsizetype ubound() const { return count() - 1; }
    qsizetype count() const { return qsizetype(items_.size() + unwritten_); }
    bool inRange(qsizetype i) const { return i >= 0 && i < count(); }
    // Elements 0..written()-1 are stored; every element after them is empty.
    qsizetype written() const { return qsizetype(items_.size()); }

    // New contents: ubound + 1 empty elements.
    void redim(qsizetype ubound) {
        items_.clear();
        const size_t n = size_t(std::max<qsizetype>(ubound + 1, 0));
        items_.reserve(n);
        unwritten_ = n;
    }
    // Keeps the elements that stay within the new bound.
    void redimPreserve(qsizetype ubound) {
        const size_t n = size_t(std::max<qsizetype>(ubound + 1, 0));
        if (n <= items_.size()) {
            items_.resize(n);
            unwritten_ = 0;
        } else {
            items_.reserve(n);
            unwritten_ = n - items_.size();
        }
    }

    const T& operator[](qsizetype i) const { return i >= 0 && size_t(i) < items_.size() ? items_[size_t(i)] : empty(); }
    const T& get(qsizetype i) const { return (*this)[i]; }

    T& at(qsizetype i) {
        // A stored element at once (a negative index is no stored one); the others through grow.
        if (size_t(i) < items_.size()) return items_[size_t(i)];
        return grow(i);
    }
    // Out of line: one copy of the store for all its callers keeps their code small.
    [[gnu::noinline]] void set(qsizetype i, T value) { at(i) = std::move(value); }
    // The store of a table that fills in order: the element after the stored ones is moved into the
    // reserved storage at once, without an empty element first.
    void store(qsizetype i, T&& value) {
        if (size_t(i) == items_.size() && unwritten_ > 0) {
            --unwritten_;
            items_.push_back(std::move(value));
        } else {
            at(i) = std::move(value);
        }
    }

    // Grows the table by one element (for the tables without a fixed bound).
    void append(T value) {
        materialize();
        items_.push_back(std::move(value));
    }
    // Removes element i; the elements after it move one place down and the bound drops by one.
    void removeAt(qsizetype i) {
        if (!inRange(i)) outside(i);
        if (size_t(i) < items_.size())
            items_.erase(items_.begin() + i);
        else
            --unwritten_;
    }

    const char* name() const { return name_; }
    // The whole table as one vector (every element then takes its storage).
    std::vector<T>& items() {
        materialize();
        return items_;
    }
    const std::vector<T>& items() const {
        materialize();
        return items_;
    }

private:
    static const T& empty() {
        static const T value{};
        return value;
    }
    void materialize() const {
        if (unwritten_ == 0) return;
        items_.resize(items_.size() + unwritten_);
        unwritten_ = 0;
    }
    // Element i of the table past the stored ones: stored from now on, with the ones before it.
    [[gnu::noinline]] T& grow(qsizetype i) {
        if (!inRange(i)) outside(i);
        // The next row of a table that fills in order: one element, within the reserved storage.
        if (size_t(i) == items_.size()) {
            --unwritten_;
            return items_.emplace_back();
        }
        unwritten_ -= size_t(i) + 1 - items_.size();
        items_.resize(size_t(i) + 1);
        return items_[size_t(i)];
    }
    [[noreturn, gnu::noinline, gnu::cold]] void outside(qsizetype i) const { throw BoundsError(message(i)); }
    std::string message(qsizetype i) const {
        return std::string(name_ ? name_ : "array") + ": index " + std::to_string(i) + " outside 0.." +
               std::to_string(ubound());
    }

    const char* name_ = nullptr;
    // Elements 0..size-1 are stored; the unwritten_ after them read as empty.
    mutable std::vector<T> items_;
    mutable size_t unwritten_ = 0;
};

using TextArray = BoundedArray<QString>;
