/*
 * Keeps the drawing's block definitions, with ids handed out in the order names are first met, and
 * places them on a sheet. BlockLibrary maps names to ids and owns the definitions. BlockPlacer,
 * one per reader, expands a placement's copies and their nested placements depth first on its own
 * frame stack, mapping each block's segments, boxes and texts through the composed affine map.
 * Before anything is drawn, sizeOf works out, once per block and saturating just past the limit,
 * how many elements a copy adds, and count rejects a placement that would pass kMaxPlacedElements.
 * Both stacks mark blocks in onStack_ to catch a block that places itself, and each clears its
 * stale frames at its next call, since a thrown failure leaves them behind.
 */
#include "ruled/block_library.h"

#include "ruled/entity_codes.h"
#include "ruled/value_reading.h"
#include "messages/run_failure.h"
#include "text/text_decoder.h"

#include <algorithm>
#include <cmath>

namespace dxf2csv::ruled {
namespace {

/// How far from upright a placed AutoCAD table may be turned, as the ratio of the turning to
/// the scaling part of its map, and still be given as a table: the turn of a direction vector
/// written to 16 digits leaves about 1e-16; anything visibly turned is far past 1e-9. A table
/// turned more is drawn by its block, whose lines the finder reads as they stand.
constexpr double kUprightTolerance = 1e-9;

} // namespace

// A name matches when it starts with any of the prefixes, with only ASCII letters compared without
// case; a name shorter than a prefix cannot match that prefix.
bool BlockLibrary::isLayoutName(std::string_view name) {
    for (const std::string_view prefix : names::kLayoutPrefixes) {
        if (name.size() < prefix.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < prefix.size() && same; ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            same = lower(name[i]) == lower(prefix[i]);
        }
        if (same) return true;
    }
    return false;
}

namespace {

// Both diagonal entries must be positive, so a mirror or half turn fails, and each off-diagonal
// entry must stay within kUprightTolerance of its row's diagonal: xx = 2 with xy = 1e-17 passes,
// xy = 1e-3 fails.
bool upright(const Affine& m) {
    return m.xx > 0 && m.yy > 0 && std::fabs(m.xy) <= kUprightTolerance * m.xx &&
           std::fabs(m.yx) <= kUprightTolerance * m.yy;
}

} // namespace

// Ids are indices into blocks_, and names must match exactly, so names differing only in case get
// separate ids. The map's key is a string copied from the name, so blocks_ growing does not
// disturb it.
std::uint32_t BlockLibrary::idOf(std::string_view name) {
    const auto found = ids_.find(name);
    if (found != ids_.end()) return found->second;
    const auto id = static_cast<std::uint32_t>(blocks_.size());
    BlockDefinition& block = blocks_.emplace_back();
    block.name.assign(name);
    block.layout = isLayoutName(name);
    ids_.emplace(block.name, id);
    return id;
}

std::uint32_t BlockLibrary::find(std::string_view name) const {
    const auto found = ids_.find(name);
    return found == ids_.end() ? kUnknownBlock : found->second;
}

void BlockLibrary::putText(const LocalText& text, const Affine& map, Sheet& sheet) {
    if (!sheet.keepsTables()) return;
    const Point up = map.turn(text.up);
    // The height scales with the length the up vector takes under the map: height 2.5 under a
    // uniform scale of 2 becomes 5. A NaN height also fails the test below.
    const double height = text.height * std::hypot(up.x, up.y);
    if (!(height > 0)) return; // a plane seen edge-on shows no text
    sheet.addText({map.apply(text.middle), height, text.text, text.line});
}

std::string BlockPlacer::quotedName(std::string_view name) const { return quoteText(library_.decoder().decode(name)); }

// reported_ answers lookups, reportedNames_ keeps the raw names in order for takeIn, and missing
// receives the decoded names for the caller.
bool BlockPlacer::report(std::string_view name, std::vector<std::string>& missing) {
    if (reported_.find(name) != reported_.end()) return false;
    reported_.emplace(name);
    reportedNames_.emplace_back(name);
    missing.push_back(library_.decoder().decode(name));
    return true;
}

std::uint64_t BlockPlacer::sizeOf(std::uint32_t root) {
    constexpr std::uint64_t kPast = kMaxPlacedElements + 1;
    // The library may have grown since the last call; new blocks start unsized and off the stack.
    if (sizes_.size() < library_.size()) sizes_.resize(library_.size(), kUnknown);
    if (onStack_.size() < library_.size()) onStack_.resize(library_.size(), 0);
    // A failure part way leaves frames behind; the chain they marked is being sized no more.
    for (const SizeFrame& frame : sizeStack_) onStack_[frame.block] = 0;
    sizeStack_.clear();
    // Sizes are kept across calls, so each block is worked out only once.
    if (sizes_[root] != kUnknown) return sizes_[root];
    sizeStack_.push_back({root, 0});
    onStack_[root] = 1;
    while (!sizeStack_.empty()) {
        SizeFrame& frame = sizeStack_.back();
        const BlockDefinition& block = library_.block(frame.block);
        if (frame.next < block.placements.size()) {
            const Placement& nested = block.placements[frame.next++];
            const BlockDefinition& child = library_.block(nested.block);
            // Undefined and layout blocks add nothing beyond the placement itself, and a child
            // already sized needs no frame.
            if (!child.defined || child.layout || sizes_[nested.block] != kUnknown) continue;
            // A child still on the stack is an ancestor of this frame, so the nesting would never
            // end.
            if (onStack_[nested.block])
                throw RunFailure(FailureKind::BlockPlacesItself, library_.file(), nested.line, Detail::BlockName,
                                 {quotedName(child.name)});
            onStack_[nested.block] = 1;
            sizeStack_.push_back({nested.block, 0});
            continue;
        }
        // Its own elements, and for each copy of each placement 1 and what its block adds (a
        // table given instead of its block adds less).
        std::uint64_t size = block.segments.size() + block.boxes.size() + block.texts.size();
        // Example: 3 segments plus a 2 x 3 MINSERT of a block sized 4 give 3 + 6 * (1 + 4) = 33.
        // Sums saturate at kPast, so every size past the limit reads the same.
        for (const Placement& nested : block.placements) {
            const BlockDefinition& child = library_.block(nested.block);
            const std::uint64_t each = 1 + (child.defined && !child.layout ? sizes_[nested.block] : 0);
            const auto copies = static_cast<std::uint64_t>(nested.columns) * static_cast<std::uint64_t>(nested.rows);
            size = std::min(kPast, size + std::min(kPast, copies * each));
        }
        sizes_[frame.block] = size;
        onStack_[frame.block] = 0;
        sizeStack_.pop_back();
    }
    return sizes_[root];
}

void BlockPlacer::count(const Placement& top, std::uint64_t each, std::string_view name) {
    const auto copies = static_cast<std::uint64_t>(top.columns) * static_cast<std::uint64_t>(top.rows);
    // Checking copies and each against the limit first keeps copies * each at most 4e14, so
    // neither the product nor its sum with placed_ (itself at most the limit) can overflow.
    if (copies > kMaxPlacedElements || each > kMaxPlacedElements || placed_ + copies * each > kMaxPlacedElements)
        throw RunFailure(FailureKind::TooManyPlaced, library_.file(), top.line, Detail::PlacementLimit,
                         {quotedName(name), std::to_string(kMaxPlacedElements)});
    placed_ += copies * each;
}

// report skips names this placer already reported, so missing gets each name once, in the order
// the two placers met them.
void BlockPlacer::takeIn(const BlockPlacer& later, std::vector<std::string>& missing) {
    placed_ += later.placed_;
    for (const std::string& name : later.reportedNames_) report(name, missing);
}

void BlockPlacer::place(const Placement& top, const Affine& parent, const std::vector<LocalTable>& tables,
                        Sheet& sheet, std::vector<std::string>& missing, std::string_view unknownName) {
    // A failure part way leaves frames behind; the chain they marked is no longer placed.
    for (const Frame& frame : stack_) onStack_[frame.block] = 0;
    stack_.clear();
    // An unknown block counts one element per copy; a known one counts itself and, when defined
    // and not a layout, everything its block places.
    if (top.block == kUnknownBlock) {
        count(top, 1, unknownName);
    } else {
        const BlockDefinition& root = library_.block(top.block);
        count(top, 1 + (root.defined && !root.layout ? sizeOf(top.block) : 0), root.name);
    }
    // For each copy, expand draws the block and may push a frame; the loop then drains the stack
    // before the next copy, visiting nested placements depth first.
    for (int row = 0; row < top.rows; ++row) {
        for (int column = 0; column < top.columns; ++column) {
            const Point offset = {top.columnStep.x * column + top.rowStep.x * row,
                                  top.columnStep.y * column + top.rowStep.y * row};
            expand(top, parent, tables, offset, sheet, missing, unknownName);
            while (!stack_.empty()) {
                Frame& frame = stack_.back();
                const BlockDefinition& holder = library_.block(frame.block);
                if (frame.next >= holder.placements.size()) {
                    // A frame is popped only after all its block's placements are expanded, which
                    // also clears its mark in onStack_.
                    onStack_[frame.block] = 0;
                    stack_.pop_back();
                    continue;
                }
                const Placement& nested = holder.placements[frame.next];
                // The offset is taken before the counters move on. Column, then row, then the next
                // placement advance like an odometer, so a 2 x 3 nested MINSERT yields six copies
                // before next changes.
                const Point at = {nested.columnStep.x * frame.column + nested.rowStep.x * frame.row,
                                  nested.columnStep.y * frame.column + nested.rowStep.y * frame.row};
                if (++frame.column == nested.columns) {
                    frame.column = 0;
                    if (++frame.row == nested.rows) {
                        frame.row = 0;
                        ++frame.next;
                    }
                }
                const Affine holderMap = frame.map; // the frame moves when expand pushes
                expand(nested, holderMap, holder.tables, at, sheet, missing, {});
            }
        }
    }
}

void BlockPlacer::expand(const Placement& placement, const Affine& holder, const std::vector<LocalTable>& tables,
                         Point offset, Sheet& sheet, std::vector<std::string>& missing, std::string_view unknownName) {
    // Innermost first: the placement's own map, then the copy's offset, then the holder's map onto
    // the sheet.
    const Affine placed = holder.after(Affine::translation(offset).after(placement.map));
    if (placement.table >= 0) {
        const LocalTable& local = tables[static_cast<std::size_t>(placement.table)];
        if (local.table && upright(placed)) {
            // A sheet that keeps no tables gets neither the table nor the block that draws it.
            if (!sheet.keepsTables()) return;
            GivenTable table = *local.table;
            // Upright, the off-diagonal parts are negligible, so each rule's x depends only on xx
            // and tx, and each y only on yy and ty.
            for (double& x : table.xs) x = placed.xx * x + placed.tx;
            for (double& y : table.ys) y = placed.yy * y + placed.ty;
            sheet.addGiven(std::move(table));
            return;
        }
    }
    const std::uint32_t id = placement.block;
    if (id == kUnknownBlock) {
        // As a block named and never defined: said once; a layout's holds nothing to say.
        if (!BlockLibrary::isLayoutName(unknownName)) report(unknownName, missing);
        return;
    }
    const BlockDefinition& block = library_.block(id);
    if (block.layout) return;
    if (!block.defined) {
        report(block.name, missing);
        return;
    }
    if (onStack_.size() < library_.size()) onStack_.resize(library_.size(), 0);
    if (onStack_[id])
        throw RunFailure(FailureKind::BlockPlacesItself, library_.file(), placement.line, Detail::BlockName,
                         {quotedName(block.name)});
    // Block coordinates are taken relative to the block's base point before the placement's map
    // applies.
    const Affine map = placed.after(Affine::translation({-block.base.x, -block.base.y}));
    // The negated test also rejects a NaN magnitude.
    if (!(map.magnitude() <= kMaxMagnitude))
        throw RunFailure(FailureKind::NumberOutOfRange, library_.file(), placement.line, Detail::PlacedBeyond,
                         {quotedName(block.name), "1e15"});
    for (const Segment& s : block.segments) sheet.addSegment(map.apply(s.a), map.apply(s.b));
    for (const Box& b : block.boxes) sheet.addDrawn(mapBox(map, b));
    for (const LocalText& t : block.texts) BlockLibrary::putText(t, map, sheet);
    // Only blocks that place others get a frame; marking the block lets a deeper copy of it be
    // caught above as a block placing itself.
    if (!block.placements.empty()) {
        onStack_[id] = 1;
        stack_.push_back({id, map});
    }
}

} // namespace dxf2csv::ruled
