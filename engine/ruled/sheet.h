#pragma once
// What a drawing puts on one sheet (its model space, or its paper space) for finding tables
// by their rules: straight segments, texts and the places of other drawn things, all in sheet
// coordinates, after every block is placed. The reader fills it; the table finder reads it.

#include "ruled/growing_array.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace dxf2csv::ruled {

struct Point {
    double x = 0;
    double y = 0;
};

/// A straight piece of a LINE, an LWPOLYLINE or a 2D POLYLINE, as it stands on the sheet.
struct Segment {
    Point a;
    Point b;
};

/// The steepest a segment may lean off its axis and still be a rule: tan 1°. A line placed by
/// a rotated block, or drawn on a grid that rounding moved, leans by far less; a slanted line
/// that means something (a diagonal crossing out a cell, a leader) leans by many degrees.
inline constexpr double kAxisSlope = 0.017455;

/// Whether `s` lies within kAxisSlope of the horizontal or the vertical.
inline bool squareOnAnAxis(const Segment& s) noexcept {
    const double dx = std::abs(s.b.x - s.a.x);
    const double dy = std::abs(s.b.y - s.a.y);
    return dy <= kAxisSlope * dx || dx <= kAxisSlope * dy;
}

/// A text as it stands on the sheet.
struct SheetText {
    /// The middle of its first line: its anchor moved up or down by half its height as its
    /// vertical alignment says (the same point for every horizontal alignment).
    Point middle;
    double height = 0;   ///< on the sheet, after scaling; > 0
    std::string text;    ///< UTF-8, text codes and MTEXT formatting decoded; '\n' between lines
    std::int64_t line = 0; ///< the drawing's line the entity starts on, for messages
};

/// The bounding box of something drawn on the sheet.
struct Box {
    Point min;
    Point max;
};

/// The smallest box holding `box` and `p`.
inline void grow(Box& box, Point p) {
    if (p.x < box.min.x) box.min.x = p.x;
    if (p.y < box.min.y) box.min.y = p.y;
    if (p.x > box.max.x) box.max.x = p.x;
    if (p.y > box.max.y) box.max.y = p.y;
}

/// A box holding only `p`.
inline Box boxAt(Point p) { return {p, p}; }

/// A cell of a table as the drawing states it (an ACAD_TABLE).
struct GivenCell {
    int row = 0;       ///< from 0, top row first
    int column = 0;    ///< from 0, left column first
    int rows = 1;      ///< how many grid rows it spans
    int columns = 1;   ///< how many grid columns it spans
    std::string text;  ///< UTF-8, decoded as SheetText::text
};

/// An AutoCAD table entity, taken from its own data, never from the block that draws it.
struct GivenTable {
    std::vector<double> xs; ///< column edges on the sheet, left to right (columns + 1)
    std::vector<double> ys; ///< row edges on the sheet, top to bottom (rows + 1)
    std::vector<GivenCell> cells;
    std::int64_t line = 0;
};

/// Takes the places of drawn things one at a time: the check of a drawing read a second time.
class DrawnSink {
public:
    virtual void add(const Point& place) = 0;

protected:
    ~DrawnSink() = default;
};

/// What a sheet keeps of the other drawn things (slanted lines, arcs, circles, splines,
/// hatches), most of a drawing's geometry. A region holding one is no cell, but which regions
/// are cells is known only once every rule is read.
enum class DrawnKeeping : std::uint8_t {
    /// Each place, in `drawn`: for a drawing that cannot be read a second time.
    Places,
    /// Only the box around the places drawn since takeDrawnBounds(): the drawing is read a
    /// second time for the places near the cells, so that memory does not grow with them.
    Bounds,
    /// Each place handed to `sink`, and nothing else kept: that second reading.
    Check,
};

/// Everything on one sheet.
struct Sheet {
    /// The straight pieces square on an axis: what may be rules. Grown by reallocation, as
    /// `drawn`, so that a sheet of many rules takes only the memory of the rules it holds.
    GrowingArray<Segment> segments;
    std::vector<SheetText> texts;
    /// Where something other than a rule, a text or a point is drawn (a slanted line, an arc,
    /// a circle, a spline, a hatch): the middle of it (of its bounding box). A region holding
    /// one is no cell. Only the middle is kept, so that the drawing's other geometry, often
    /// most of it, costs little memory; and only when keeping is Places.
    GrowingArray<Point> drawn;
    std::vector<GivenTable> given;
    DrawnKeeping keeping = DrawnKeeping::Places;
    DrawnSink* sink = nullptr; ///< for DrawnKeeping::Check

    /// Whether rules, texts and tables are kept (all but the second reading).
    bool keepsTables() const noexcept { return keeping != DrawnKeeping::Check; }

    /// Adds a straight piece: to the segments when it is square on an axis, else its middle
    /// to what is drawn. A piece of no length draws nothing.
    void addSegment(const Point& a, const Point& b) {
        if (a.x == b.x && a.y == b.y) return;
        const Segment s{a, b};
        if (squareOnAnAxis(s)) {
            if (keepsTables()) segments.push_back(s);
        } else {
            addPlace({a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2});
        }
    }
    /// Adds another drawn thing by its bounding box.
    void addDrawn(const Box& box) {
        addPlace({box.min.x + (box.max.x - box.min.x) / 2, box.min.y + (box.max.y - box.min.y) / 2});
    }
    void addText(SheetText&& text) {
        if (keepsTables()) texts.push_back(std::move(text));
    }
    void addGiven(GivenTable&& table) {
        if (keepsTables()) given.push_back(std::move(table));
    }

    /// With DrawnKeeping::Bounds: the box around the places drawn since the last call, or
    /// nothing when none was (a place that is no finite point lies in no cell and counts not).
    bool takeDrawnBounds(Box& bounds) noexcept {
        if (!anyDrawn_) return false;
        bounds = drawnBounds_;
        anyDrawn_ = false;
        return true;
    }

private:
    void addPlace(const Point& p) {
        switch (keeping) {
        case DrawnKeeping::Places: drawn.push_back(p); return;
        case DrawnKeeping::Bounds:
            if (!(std::isfinite(p.x) && std::isfinite(p.y))) return;
            if (anyDrawn_) grow(drawnBounds_, p);
            else drawnBounds_ = boxAt(p);
            anyDrawn_ = true;
            return;
        case DrawnKeeping::Check: sink->add(p); return;
        }
    }

    Box drawnBounds_;
    bool anyDrawn_ = false;
};

} // namespace dxf2csv::ruled
