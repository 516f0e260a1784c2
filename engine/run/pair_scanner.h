#pragma once
// Reads a drawing pair by pair, follows its sections and hands each pair to the step of its
// section: the TEXT capture in ENTITIES and the group step in OBJECTS for grouped tables, the
// sheet reader in BLOCKS and ENTITIES for ruled ones, the header reading in HEADER. The hot
// loop of a run.

#include "grouped/group_step.h"
#include "grouped/grouped_tables.h"
#include "grouped/text_capture.h"
#include "messages/run_failure.h"
#include "reading/line_reader.h"
#include "ruled/sheet_reader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dxf2csv {

struct RunContext;
class EntitiesSplit;

/// The section whose pairs the steps read; every other section is Other.
enum class Section { Other, Entities, Objects };

/// What one scan reads.
struct ScanPlan {
    bool groups = true;        ///< TEXTs and GROUPs, for grouped tables
    bool limitedTexts = true;  ///< with the 5000-text limit of the grouped tables
    bool rules = false;        ///< the drawn geometry, for ruled tables
    /// With rules alone: the drawing read a second time for the other geometry that the sheet
    /// reader was set to read again (SheetReader::readAgain); BLOCKS is passed over.
    bool again = false;
    /// With rules alone, over a mapped drawing: a large ENTITIES section is read in two parts
    /// side by side, its later part on a thread of its own (EntitiesSplit).
    bool split = false;
    /// With rules alone: the lines begin at an entity in the middle of ENTITIES, and the scan
    /// stops before the pair that ends the section (the later part of a split).
    bool part = false;
};

/// Where the reading of a later part of ENTITIES ended.
struct PartEnd {
    bool sectionEnds = false;  ///< before a (0, ENDSEC): the part is whole
    std::uint64_t offset = 0;  ///< where that pair's code line begins, in the part's source
    std::int64_t line = 0;     ///< its number, the part's first line being 1
};

class PairScanner {
public:
    /// `sheets` reads the drawn geometry when the plan reads rules; it outlives the scanner.
    PairScanner(LineReader& lines, const ScanPlan& plan, std::int16_t rowTolerance, const RunContext& context,
                ruled::SheetReader* sheets = nullptr);
    ~PairScanner();

    /// Scans to the pair (0, EOF) or the end of the input.
    /// Throws RunFailure: NotANumber and NumberOutOfRange for a group code, InputEndsInsidePair,
    /// DrawingCutOff for an input that ends inside a section, and what the steps and the reader
    /// throw.
    void run();

    /// What the grouped-table steps built up.
    const GroupedTables& grouped() const noexcept { return grouped_; }
    /// The drawn geometry, when the plan reads it; once, after run().
    /// Throws RunFailure: what reading the geometry failed with.
    ruled::Sheets takeSheets();

    /// For a part (ScanPlan::part): where its reading ended, after run(); it stops early, not
    /// whole, once `cancelled` is set.
    PartEnd partEnd() const noexcept { return partEnd_; }
    void stopWhen(const std::atomic<bool>* cancelled) noexcept { cancelled_ = cancelled; }

private:
    enum class HeaderVariable { None, Version, CodePage };

    /// Routes one pair; Stop when it ends the drawing (0, EOF).
    LineFlow pair(const Pair& pair);
    /// True when no quiet pair can change anything: outside a TEXT, a GROUP, the header, a
    /// section's start, and the sections whose geometry is read.
    bool quiet() const;
    void enterSection(std::string_view name);
    /// Decides anew, after a section begins or ends, whether pairs go straight to the sheets.
    void sectionChanged();
    /// Picks up $ACADVER and $DWGCODEPAGE of the HEADER section, which decide how the report
    /// shows the texts.
    HeaderVariable readHeader(const Pair& pair, HeaderVariable pending);
    /// Hands a pair to the sheet reader; when groups are read too, a failure is kept for
    /// takeSheets() instead of ending the scan.
    void toSheets(ruled::SheetSection section, const Pair& pair);
    /// Whether the pairs of BLOCKS go to the sheet reader.
    bool readsBlocks() const { return sheets_ != nullptr && !plan_.again; }
    /// Whether the pairs of the section being read go to the sheet reader.
    bool sheetsReadSection() const {
        return sheets_ != nullptr && (section_ == Section::Entities || (inBlocks_ && readsBlocks()));
    }
    /// Stops and forgets the later part of a split, when there is one.
    void dropSplit();
    /// A part's reading: true when the (0, value) pair whose code line begins at `codeLine`
    /// ends it (a section's end or start, the drawing's end, or a cancel).
    bool partEndsAt(std::string_view value, const char* codeLine, std::int64_t line);
    /// The split's meeting: the main reading has come to the later part's first line, as a
    /// code line numbered `number`. True when the part is taken in and the line reader is to
    /// jump past it (LineFlow::Jump); false when the reading is to go on from this line.
    bool meetLaterPart(std::int64_t number);

    LineReader& lines_;
    const RunContext& context_;
    ScanPlan plan_;
    Section section_ = Section::Other;
    bool afterSection_ = false;
    bool inHeader_ = false;
    bool inBlocks_ = false;
    std::int64_t lastLine_ = 0; ///< the value line of the last pair
    bool endOfFile_ = false;    ///< the pair (0, EOF) ended the scan
    std::string openSection_;   ///< the name of the section begun and not yet ended
    HeaderVariable pending_ = HeaderVariable::None;
    GroupedTables grouped_;
    TextCapture textCapture_;
    GroupStep groupStep_;
    ruled::SheetReader* sheets_ = nullptr; ///< when the plan reads rules
    std::optional<RunFailure> rulesFailure_;
    bool direct_ = false; ///< pairs other than (0, ...) go straight to the sheet reader
    ruled::SheetSection directSection_ = ruled::SheetSection::Entities;
    int entitiesSections_ = 0; ///< how many ENTITIES sections have begun
    std::unique_ptr<EntitiesSplit> split_;
    int splitSection_ = 0;            ///< the ENTITIES section that split_ splits
    const char* meeting_ = nullptr;   ///< the later part's first byte, until the main reading meets it
    PartEnd partEnd_;
    const std::atomic<bool>* cancelled_ = nullptr;
};

} // namespace dxf2csv
