#pragma once
// The tables of a sheet: those its rules and texts draw, and those it states as tables.

#include "ruled/point_queries.h"
#include "ruled/sheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dxf2csv::ruled {

/// One cell of a table; a merged cell spans several grid rows or columns.
struct Cell {
    int row = 0, column = 0;   ///< top-left grid position, from 0
    int rows = 1, columns = 1; ///< span
    std::string text;          ///< the cell's texts joined (joinCellText); empty when none
    int texts = 0;             ///< how many SheetTexts it holds
    std::int64_t line = 0;     ///< the drawing's line of its first text, for messages
};

struct Table {
    std::vector<double> xs;  ///< column edges, left to right (columns + 1)
    std::vector<double> ys;  ///< row edges, top to bottom (rows + 1): decreasing
    std::vector<Cell> cells; ///< by row, then column; each grid position in exactly one
    int texts = 0;           ///< SheetTexts placed in the table

    int rows() const noexcept { return ys.empty() ? 0 : static_cast<int>(ys.size()) - 1; }
    int columns() const noexcept { return xs.empty() ? 0 : static_cast<int>(xs.size()) - 1; }
};

/// Finds the tables of one sheet in two steps, so that the sheet's other drawn geometry can
/// come after its rules and texts (from a second reading of the drawing): first the candidate
/// cells, which the rules enclose; then, once every place of other drawn geometry has been
/// handed to drawn(), the tables of the cells whose insides hold none.
class TableFinder {
public:
    /// Finds the candidate cells of `sheet`, which outlives the finder; its segments become the
    /// finder's rules and are taken from it, so that they are not held twice.
    explicit TableFinder(Sheet& sheet);
    ~TableFinder();
    TableFinder(const TableFinder&) = delete;
    TableFinder& operator=(const TableFinder&) = delete;

    /// Takes the places of the sheet's other drawn geometry; mayHoldAnyIn() tells where none
    /// can matter.
    HoldingCheck& drawn();
    /// The tables from the rules and texts plus the sheet's given tables, in reading order
    /// (orderTables). Once.
    std::vector<Table> tables();

private:
    struct Candidates;
    const Sheet& sheet_;
    std::unique_ptr<Candidates> candidates_;
    HoldingCheck drawn_;
};

/// The tables of one sheet whose other drawn geometry it keeps as places (DrawnKeeping::Places).
std::vector<Table> findTables(Sheet sheet);

} // namespace dxf2csv::ruled
