#pragma once
// The blocks of a drawing as their definitions hold them, and their placement on a sheet by
// the INSERTs (and AutoCAD tables) that name them, nested blocks included. The definitions are
// read once, from BLOCKS; readers of parts of ENTITIES place them side by side, each with a
// placer of its own, while none changes them.

#include "ruled/affine.h"
#include "ruled/sheet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dxf2csv {
class TextDecoder;
}

namespace dxf2csv::ruled {

/// How many elements (segments, texts, boxes, tables, and block instances themselves) the
/// placement of blocks may add to a drawing's sheets in all. A 200 MB drawing holds about five
/// million entities; twenty million placed elements is four times that and about 640 MB of
/// segments, more than any real sheet, while a drawing that nests 10 blocks 10 times each
/// (10^10 elements) fails in a second instead of running for hours.
inline constexpr std::uint64_t kMaxPlacedElements = 20'000'000;

/// Block names looked up by a view of a value line, without a copy.
struct BlockNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

/// A text in the coordinates of the block (or sheet) that holds it.
struct LocalText {
    Point middle;  ///< of its first line
    Point up;      ///< its up direction, of length 1 until a placement stretches it
    double height = 0; ///< > 0
    std::string text;
    std::int64_t line = 0;
};

/// An AutoCAD table in the coordinates of its own frame (see TableEntity::table), or nothing
/// when its data cannot be read and the block that draws it stands in for it.
struct LocalTable {
    std::optional<GivenTable> table;
};

/// The block of a placement in ENTITIES whose name no BLOCKS section has named: placing it
/// places nothing, and says that it is missing.
inline constexpr std::uint32_t kUnknownBlock = UINT32_MAX;

/// An INSERT (or an AutoCAD table, which names its drawing block the same way).
struct Placement {
    std::uint32_t block = 0;
    /// From the block's coordinates, less its base point, to the holder's: the entity's plane,
    /// the insertion point, the rotation and the scales.
    Affine map;
    /// MINSERT: `columns` x `rows` copies, each `columnStep` and `rowStep` apart in the
    /// holder's coordinates.
    int columns = 1;
    int rows = 1;
    Point columnStep;
    Point rowStep;
    /// For an AutoCAD table, its index in the holder's tables: the table is given instead of
    /// its block wherever it stands upright.
    std::int32_t table = -1;
    std::int64_t line = 0;
};

/// What a block's definition holds, in its own coordinates.
struct BlockDefinition {
    std::string name; ///< as written
    Point base;
    bool defined = false;
    bool layout = false;
    std::vector<Segment> segments;
    std::vector<Box> boxes;
    std::vector<LocalText> texts;
    std::vector<Placement> placements;
    std::vector<LocalTable> tables;
};

class BlockLibrary {
public:
    /// `decoder` gives the names of missing blocks in UTF-8; `file` names the drawing in failures.
    BlockLibrary(const TextDecoder& decoder, const std::string& file) : decoder_(decoder), file_(file) {}

    /// The block named `name` (as written), made undefined when first named.
    std::uint32_t idOf(std::string_view name);
    /// The block named `name`, or kUnknownBlock when none was named: changes nothing, so that
    /// readers may ask side by side.
    std::uint32_t find(std::string_view name) const;
    BlockDefinition& block(std::uint32_t id) { return blocks_[id]; }
    const BlockDefinition& block(std::uint32_t id) const { return blocks_[id]; }
    std::size_t size() const noexcept { return blocks_.size(); }
    const TextDecoder& decoder() const noexcept { return decoder_; }
    const std::string& file() const noexcept { return file_; }

    /// Whether a block of this name holds a layout's contents (*Paper_Space, *Model_Space),
    /// which no INSERT places.
    static bool isLayoutName(std::string_view name);

    /// Puts a text of a holder whose coordinates `map` takes to the sheet.
    static void putText(const LocalText& text, const Affine& map, Sheet& sheet);

private:
    const TextDecoder& decoder_;
    const std::string& file_;
    std::vector<BlockDefinition> blocks_;
    std::unordered_map<std::string, std::uint32_t, BlockNameHash, std::equal_to<>> ids_;
};

/// Places a library's blocks for one reader of the drawing: what placing needs besides the
/// definitions (the nesting stack, the sizes worked out, the count of placed elements, the
/// missing blocks reported) is its own.
class BlockPlacer {
public:
    explicit BlockPlacer(const BlockLibrary& library) : library_(library) {}

    /// Puts `placement` on `sheet`, `parent` mapping its holder's coordinates onto the sheet
    /// and `tables` holding the holder's AutoCAD tables. Each missing block's name goes to
    /// `missing` once, in UTF-8. Nested placements are expanded on a stack of their own, never
    /// by recursion, and what a placement adds is counted before anything is placed, so a
    /// placement past the limit fails at once and takes no memory.
    /// Throws RunFailure: BlockPlacesItself naming the block that is placed inside itself,
    /// TooManyPlaced past kMaxPlacedElements, NumberOutOfRange when a placement's map grows
    /// past kMaxMagnitude.
    /// A placement of kUnknownBlock, named `unknownName`, places only the table it gives (as
    /// an AutoCAD table's that is read from its own data) and is counted.
    void place(const Placement& placement, const Affine& parent, const std::vector<LocalTable>& tables, Sheet& sheet,
               std::vector<std::string>& missing, std::string_view unknownName = {});

    /// How many elements the placements so far added.
    std::uint64_t placed() const noexcept { return placed_; }
    /// The drawing is read a second time: its placements count from none again, as they did
    /// the first time.
    void countPlacementsAnew() noexcept { placed_ = 0; }

    /// The names of the missing blocks reported, as written, in the order they were.
    const std::vector<std::string>& reportedNames() const noexcept { return reportedNames_; }
    /// Takes in what another placer placed after this one's placements, when roomFor(later):
    /// its count, and its missing blocks, each reported to `missing` unless this placer has.
    void takeIn(const BlockPlacer& later, std::vector<std::string>& missing);
    /// Whether the two counts together stay within the limit.
    bool roomFor(const BlockPlacer& later) const noexcept {
        return placed_ + later.placed_ <= kMaxPlacedElements;
    }

private:
    struct Frame {
        std::uint32_t block;
        Affine map;
        std::uint32_t next = 0; ///< the next placement of the block to expand
        int column = 0;         ///< its next copy
        int row = 0;
    };

    /// Counts the copies of `placement`, each `each` elements.
    /// Throws RunFailure: TooManyPlaced.
    void count(const Placement& placement, std::uint64_t each, std::string_view name);
    /// Reports the block named `name` missing unless it was; true when it is reported now.
    bool report(std::string_view name, std::vector<std::string>& missing);
    /// One copy of `placement` under `holder`: a given table, or its block's contents and a
    /// frame for its nested placements.
    void expand(const Placement& placement, const Affine& holder, const std::vector<LocalTable>& tables,
                Point offset, Sheet& sheet, std::vector<std::string>& missing, std::string_view unknownName);
    /// How many elements one copy of block `id` adds with everything it places, up to just past
    /// kMaxPlacedElements; worked out once per block, without recursion.
    /// Throws RunFailure: BlockPlacesItself.
    std::uint64_t sizeOf(std::uint32_t id);
    std::string quotedName(std::string_view name) const;

    const BlockLibrary& library_;
    std::vector<Frame> stack_;
    std::vector<char> onStack_;
    std::uint64_t placed_ = 0;
    static constexpr std::uint64_t kUnknown = UINT64_MAX;
    std::vector<std::uint64_t> sizes_; ///< by block; kUnknown until worked out
    struct SizeFrame {
        std::uint32_t block;
        std::uint32_t next;
    };
    std::vector<SizeFrame> sizeStack_;
    std::vector<std::string> reportedNames_;
    std::unordered_set<std::string, BlockNameHash, std::equal_to<>> reported_;
};

} // namespace dxf2csv::ruled
