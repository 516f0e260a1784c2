#pragma once
// Reads the drawn geometry of a drawing's BLOCKS and ENTITIES sections into its two sheets:
// every straight segment, text, AutoCAD table and other drawn thing, in sheet coordinates,
// with every block placed where its INSERTs put it.

#include "reading/line_reader.h"
#include "ruled/entity_runs.h"
#include "ruled/sheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dxf2csv {
class TextDecoder;
}

namespace dxf2csv::ruled {

enum class SheetSection { Blocks, Entities };

struct Sheets {
    Sheet model;
    Sheet paper; ///< the entities with (67, 1), and the blocks they place
    std::vector<std::string> missingBlocks; ///< names of blocks placed but never defined, UTF-8, each once
    /// With DrawnKeeping::Bounds, the runs of entities that draw other geometry, with where.
    std::vector<EntityRun> runs;
    std::uint64_t entities = 0; ///< how many entities ENTITIES begins (as EntityRuns counts them)
};

/// What it reads:
/// - segments: LINE; the straight segments of LWPOLYLINE and of 2D POLYLINE/VERTEX/SEQEND (the
///   closing one of a closed polyline too); zero-length ones dropped;
/// - drawn boxes: bulged polyline segments, curve- and spline-fitted 2D polylines, 3D
///   polylines, ARC, CIRCLE, ELLIPSE, SPLINE, HATCH, SOLID, TRACE, 3DFACE;
/// - texts: TEXT, MTEXT and the visible ATTRIBs of an INSERT (not ATTDEF), decoded to UTF-8;
///   one with no positive height (40) or no text shows nothing and is left out;
/// - tables: ACAD_TABLE from its own data when it stands upright on the sheet and its data
///   makes a table; otherwise its drawing block is placed like an INSERT's;
/// - INSERT (and MINSERT arrays) of the blocks: their contents placed, nested to any depth.
/// Entities with (60, 1) are invisible and left out. Entities of ENTITIES go to the sheet that
/// their (67) names; a block's contents go where the INSERT that places it goes. An entity's
/// own plane (210/220/230) is honoured by the arbitrary axis rule, (0, 0, -1) mirroring X.
class SheetReader {
public:
    /// `decoder` turns the drawing's bytes into UTF-8 (it knows the drawing's character set once
    /// the header is read); `file` names the drawing in failures. Both outlive the reader.
    /// `keeping` says what the sheets keep of the other drawn geometry: Places or Bounds.
    SheetReader(const TextDecoder& decoder, const std::string& file, DrawnKeeping keeping = DrawnKeeping::Places);
    /// A reader of a later part of ENTITIES, read beside `first` on another thread from an
    /// entity on which no sequence of `first`'s runs on: it places the blocks that `first`
    /// read (none may change them while both read) and keeps the drawn geometry as `first`.
    struct LaterPart {};
    SheetReader(const SheetReader& first, const std::string& file, LaterPart);
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    /// One pair of the BLOCKS or ENTITIES section, in drawing order: not the (0, SECTION) and
    /// (2, name) pairs, but the (0, ENDSEC) that ends the section. `line` is the drawing's
    /// line of the pair; an entity's texts and tables carry the line of its (0, NAME) pair.
    /// Throws RunFailure: NotANumber and NumberOutOfRange (past ±1e15, or a scale of 0) for a
    /// value it reads, naming the value's line; BlockPlacesItself, TooManyPlaced and
    /// NumberOutOfRange when an INSERT of ENTITIES is placed.
    void pair(SheetSection section, std::int16_t code, std::string_view value, std::int64_t line) {
        // Most pairs of an entity hold nothing that its kind reads (a handle, a layer, a
        // subclass marker, a Z): they are passed over here, without a call.
        if (code > 0 && code < kCodesTold && ((wanted_[code / 64] >> (code % 64)) & 1) == 0) return;
        take(section, code, value, line);
    }

    /// True when the entity just begun is one whose body readBody() reads: a LINE or an
    /// LWPOLYLINE, the most frequent drawn things; false again past its (101) embedded object,
    /// whose pairs are not the entity's.
    bool readsBody() const noexcept { return bodyKind_; }
    /// Reads on from data[begin, end) (as a LineReader's BodyReader, `begin` starting a code
    /// line of the body of the entity just begun) the pairs that pair() would be handed, straight
    /// from the bytes and with the same effect, the (0, LINE) and (0, LWPOLYLINE) that begin
    /// the next such entity among them; stops before the first pair that begins another
    /// entity or ends the section, is not whole, or that pair() must read itself (a code that
    /// is not written plainly, a number that is not, a code other than the coordinates that
    /// the entity takes).
    PassedOver readBody(const char* data, std::size_t begin, std::size_t end);

    /// The drawing has ended: finishes what is pending and gives the sheets.
    Sheets finish();

    /// A later part's reading has ended, before the pair that ends its section: what is
    /// pending ends, as a pair that ends the section would end it.
    void endPart();
    /// Whether takeLater(later) can be: the placed elements of both stay within the limit.
    bool canTakeLater(const SheetReader& later) const;
    /// Takes in what `later` read, the part of ENTITIES that begins with the pair this reader
    /// stands before, `linesBefore` lines into the drawing: as if this reader had read it.
    void takeLater(SheetReader& later, std::int64_t linesBefore);

    /// After finish(), makes the reader read the drawing a second time, its pairs handed over
    /// as the first time: of ENTITIES only the entities that `choice` reads, and of those only
    /// the other drawn geometry, each place handed to `model` or `paper` (nothing of BLOCKS
    /// is read again: its blocks are placed as they were read). finish() then ends the second
    /// reading, its sheets empty but for the count of entities.
    void readAgain(RunChoice choice, DrawnSink& model, DrawnSink& paper);

    /// The group codes from 0 to kCodesTold - 1, one bit each, that the entity being read may
    /// take; codes past them are always handed on.
    static constexpr int kCodesTold = 512;
    using CodeSet = std::uint64_t[kCodesTold / 64];

private:
    void take(SheetSection section, std::int16_t code, std::string_view value, std::int64_t line);
    /// Takes up again what the entity being read wants, after the reader changed it.
    void refresh() noexcept;

    class Impl;
    std::unique_ptr<Impl> impl_;
    const std::uint64_t* wanted_; ///< the CodeSet of the entity being read
    bool bodyKind_ = false;       ///< readsBody()
};

} // namespace dxf2csv::ruled
