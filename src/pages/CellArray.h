#pragma once
// A two-dimensional array of cell values indexed (column, row), both from 0: the captions,
// values and labels a table draws.

#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <vector>

namespace velm {

class CellArray {
public:
    CellArray() = default;
    CellArray(int columns, int rows)
        : columns_(columns > 0 ? columns : 0), rows_(rows > 0 ? rows : 0),
          cells_(std::size_t(columns_) * std::size_t(rows_))
    {
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // The cell; VbError 9 outside the array.
    Variant& at(int column, int row) { return cells_[index(column, row)]; }
    const Variant& at(int column, int row) const { return cells_[index(column, row)]; }

private:
    std::size_t index(int column, int row) const
    {
        if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
            throw VbError(vberr::SubscriptOutOfRange);
        return std::size_t(row) * std::size_t(columns_) + std::size_t(column);
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Variant> cells_;
};

}  // namespace velm
