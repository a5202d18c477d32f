#pragma once

#include <cassert>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace zregion {

// Points of d coordinates each, one after another in one array: a facet's
// vertices cost one allocation, not one per vertex. A row reads as a span.
// Ahead of the rows the array may hold a head of d more numbers (a facet's
// normal), which the rows, their count and their iteration leave out.
class VertexRows {
public:
    template <class Value>
    class RowIterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::span<Value>;
        using difference_type = std::ptrdiff_t;
        using reference = std::span<Value>;
        using pointer = void;

        RowIterator() = default;
        RowIterator(Value* at, std::size_t d) : at_(at), d_(d) {}

        std::span<Value> operator*() const { return {at_, d_}; }
        std::span<Value> operator[](difference_type k) const { return {at_ + k * difference_type(d_), d_}; }
        RowIterator& operator++() { return *this += 1; }
        RowIterator operator++(int) { RowIterator old = *this; *this += 1; return old; }
        RowIterator& operator--() { return *this -= 1; }
        RowIterator operator--(int) { RowIterator old = *this; *this -= 1; return old; }
        RowIterator& operator+=(difference_type k) { at_ += k * difference_type(d_); return *this; }
        RowIterator& operator-=(difference_type k) { return *this += -k; }
        friend RowIterator operator+(RowIterator i, difference_type k) { return i += k; }
        friend RowIterator operator+(difference_type k, RowIterator i) { return i += k; }
        friend RowIterator operator-(RowIterator i, difference_type k) { return i -= k; }
        friend difference_type operator-(const RowIterator& a, const RowIterator& b) {
            return a.d_ == 0 ? 0 : (a.at_ - b.at_) / difference_type(a.d_);
        }
        friend bool operator==(const RowIterator& a, const RowIterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const RowIterator& a, const RowIterator& b) { return a.at_ <=> b.at_; }

    private:
        Value* at_ = nullptr;
        std::size_t d_ = 0;
    };

    using iterator = RowIterator<double>;
    using const_iterator = RowIterator<const double>;

    VertexRows() = default;
    VertexRows(std::size_t d, std::size_t count) : coords_(d * count), d_(std::uint32_t(d)) {}
    // Rows all of one length.
    VertexRows(std::initializer_list<std::vector<double>> rows) {
        for (const auto& row : rows) push_back(row);
    }
    explicit VertexRows(const std::vector<std::vector<double>>& rows) {
        for (const auto& row : rows) push_back(row);
    }

    std::size_t size() const { return d_ == 0 ? 0 : rowCoordinates() / d_; }
    bool empty() const { return rowCoordinates() == 0; }
    // The coordinates of each row; 0 before the first row or the head is known.
    std::size_t dimension() const { return d_; }

    std::span<const double> operator[](std::size_t v) const { return {rows() + v * d_, d_}; }
    std::span<double> operator[](std::size_t v) { return {rows() + v * d_, d_}; }
    std::span<const double> front() const { return (*this)[0]; }
    std::span<double> front() { return (*this)[0]; }
    std::span<const double> back() const { return (*this)[size() - 1]; }
    std::span<double> back() { return (*this)[size() - 1]; }

    iterator begin() { return {rows(), d_}; }
    iterator end() { return {coords_.data() + coords_.size(), d_}; }
    const_iterator begin() const { return {rows(), d_}; }
    const_iterator end() const { return {coords_.data() + coords_.size(), d_}; }

    // The first row sets the dimension of rows without a head.
    void push_back(std::span<const double> row) {
        if (coords_.empty()) d_ = std::uint32_t(row.size());
        assert(row.size() == d_);
        coords_.insert(coords_.end(), row.begin(), row.end());
    }
    void push_back(std::initializer_list<double> row) { push_back(std::span<const double>(row.begin(), row.size())); }
    // count rows of d coordinates, and a head of d when withHead; the rows'
    // coordinates are kept where the shape allows, the head's when it stays.
    void resize(std::size_t d, std::size_t count, bool withHead) {
        if (withHead != hasHead_ || d != d_) {
            coords_.clear();
            hasHead_ = withHead;
        }
        d_ = std::uint32_t(d);
        coords_.resize(d * (count + (withHead ? 1 : 0)));
    }
    void resize(std::size_t d, std::size_t count) { resize(d, count, hasHead_); }
    // The rows go, the head stays.
    void clear() { coords_.resize(headSize()); }
    void reserve(std::size_t count) { coords_.reserve(headSize() + count * d_); }

    // The head: empty unless one was given.
    std::span<const double> head() const { return {coords_.data(), headSize()}; }
    std::span<double> head() { return {coords_.data(), headSize()}; }
    // A head of the rows' dimension, or the head that sets it while there are no rows.
    void setHead(std::span<const double> values) {
        if (!hasHead_) {
            if (coords_.empty()) d_ = std::uint32_t(values.size());
            assert(values.size() == d_);
            coords_.insert(coords_.begin(), values.begin(), values.end());
            hasHead_ = true;
        } else {
            assert(values.size() == d_);
            std::copy(values.begin(), values.end(), coords_.begin());
        }
    }
    void setHead(std::initializer_list<double> values) { setHead(std::span<const double>(values.begin(), values.size())); }

    // The rows' coordinates, row after row.
    std::span<const double> coordinates() const { return {rows(), rowCoordinates()}; }
    double* data() { return rows(); }
    const double* data() const { return rows(); }

    // Rows and heads alike.
    friend bool operator==(const VertexRows& a, const VertexRows& b) {
        return a.size() == b.size() && (a.coords_.empty() || a.d_ == b.d_) && a.hasHead_ == b.hasHead_ &&
               a.coords_ == b.coords_;
    }

private:
    std::size_t headSize() const { return hasHead_ ? d_ : 0; }
    std::size_t rowCoordinates() const { return coords_.size() - headSize(); }
    double* rows() { return coords_.data() + headSize(); }
    const double* rows() const { return coords_.data() + headSize(); }

    std::vector<double> coords_;
    std::uint32_t d_ = 0;
    bool hasHead_ = false;
};

} // namespace zregion
