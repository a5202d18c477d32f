#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace zregion {

// Points of d coordinates each, one after another in one array: a facet's
// vertices cost one allocation, not one per vertex. A row reads as a span.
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
    VertexRows(std::size_t d, std::size_t count) : d_(d), coords_(d * count) {}
    // Rows all of one length.
    VertexRows(std::initializer_list<std::vector<double>> rows) {
        for (const auto& row : rows) push_back(row);
    }
    explicit VertexRows(const std::vector<std::vector<double>>& rows) {
        for (const auto& row : rows) push_back(row);
    }

    std::size_t size() const { return d_ == 0 ? 0 : coords_.size() / d_; }
    bool empty() const { return coords_.empty(); }
    // The coordinates of each row; 0 before the first row is known.
    std::size_t dimension() const { return d_; }

    std::span<const double> operator[](std::size_t v) const { return {coords_.data() + v * d_, d_}; }
    std::span<double> operator[](std::size_t v) { return {coords_.data() + v * d_, d_}; }
    std::span<const double> front() const { return (*this)[0]; }
    std::span<double> front() { return (*this)[0]; }
    std::span<const double> back() const { return (*this)[size() - 1]; }
    std::span<double> back() { return (*this)[size() - 1]; }

    iterator begin() { return {coords_.data(), d_}; }
    iterator end() { return {coords_.data() + coords_.size(), d_}; }
    const_iterator begin() const { return {coords_.data(), d_}; }
    const_iterator end() const { return {coords_.data() + coords_.size(), d_}; }

    // The first row sets the dimension of an empty set of rows.
    void push_back(std::span<const double> row) {
        if (coords_.empty()) d_ = row.size();
        assert(row.size() == d_);
        coords_.insert(coords_.end(), row.begin(), row.end());
    }
    // count rows of d coordinates, the coordinates kept where the shape allows.
    void resize(std::size_t d, std::size_t count) {
        d_ = d;
        coords_.resize(d * count);
    }
    void clear() { coords_.clear(); }
    void reserve(std::size_t count) { coords_.reserve(count * d_); }

    // All coordinates, row after row.
    const std::vector<double>& coordinates() const { return coords_; }
    double* data() { return coords_.data(); }
    const double* data() const { return coords_.data(); }

    friend bool operator==(const VertexRows& a, const VertexRows& b) {
        return a.size() == b.size() && (a.empty() || a.d_ == b.d_) && a.coords_ == b.coords_;
    }

private:
    std::size_t d_ = 0;
    std::vector<double> coords_;
};

} // namespace zregion
