#pragma once
// The window's own texts.

namespace dxf2csv::captions {
inline constexpr const char* kStart = "DXF内容表示";
inline constexpr const char* kReading = "読み込み中です・・・";
inline constexpr const char* kDone = "ファイル操作";
inline constexpr const char* kLabel1 = "入力ファイル名(&N)";
inline constexpr const char* kLabel2 = "出力ファイル名(&S)";
inline constexpr const char* kLabel3 = "文字高の許容値(&R)";
inline constexpr const char* kCul1 = "実行1(&A)";
inline constexpr const char* kCul2 = "実行２(&B)";
inline constexpr const char* kOpen = "開く(&O)";
inline constexpr const char* kExit = "終了(&X)";
inline constexpr const char* kDefaultTolerance = "100";
inline constexpr const char* kDriveNotReady = "ドライブの準備ができていません";
inline constexpr const char* kWrittenTo = "出力先 : "; ///< the report's last line: where the result went
inline constexpr const char* kLineSuffix = " 行目: "; ///< after a line number in a message: "12 行目: "

inline constexpr const char* kLabel4 = "出力形式(&F)";
// The items of cboFormat, in its order.
inline constexpr const char* kFormatWorkbook = "Excel ブック (.xlsx)";
inline constexpr const char* kFormatCsvUtf8Bom = "Excel 用 CSV (UTF-8 BOM 付き)";
inline constexpr const char* kFormatCsvShiftJis = "Excel 用 CSV (Shift_JIS)";
inline constexpr const char* kFormatCsvUtf8 = "CSV (UTF-8)";

// 開く's messages: a title, then what the text says.
inline constexpr const char* kNothingToOpen = "開くファイルがありません";
inline constexpr const char* kNothingToOpenText = "出力ファイルの一覧で選ぶか、先に変換してください。";
inline constexpr const char* kCannotOpen = "ファイルを開けません"; ///< the text is the file's path

// 実行２: a line per drawing, then a closing line "処理終了 : 成功 2 件、失敗 1 件".
inline constexpr const char* kAllDone = " : 完了 → "; ///< between a drawing's name and its result's path
inline constexpr const char* kAllFailed = " : 失敗 "; ///< between a drawing's name and its failure
inline constexpr const char* kAllSummary = "処理終了 : 成功 ";
inline constexpr const char* kAllSummaryFailed = " 件、失敗 ";
inline constexpr const char* kAllSummaryEnd = " 件";
inline constexpr const char* kNoDrawings = "図面 (.dxf) がありません"; ///< the text is the folder

/// A path given on the command line or dropped on the window that is no file; the text is the
/// path.
inline constexpr const char* kNoSuchDrawing = "図面ファイルが見つかりません";
} // namespace dxf2csv::captions
