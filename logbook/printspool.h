#pragma once
// The text print spool: every list the program prints is first written as a job of
// fixed-size line records (one piece of text each) with a page table at the end of the
// file, shown in the print preview and printed from there.
//
// File layout, little-endian, texts in UTF-8 padded with blanks, so every character the
// user typed is printed as typed (the file is the program's own scratch file, read back
// only by its preview and printer):
//   line records of 170 bytes, numbered from 1, padded with skip records (CurrentY -1)
//   to a multiple of 8; then the page table in whole blocks of 1360 bytes (= 8 line
//   records): an entry of 10 bytes per page from its start (height, first and last
//   record), its head in the file's last 54 bytes (page count, page width, title).
// Record numbers and the page count are 32-bit, so a list of any length prints whole;
// the preview and the printer read a page's records from the file when they draw it.
// A text longer than its 132-byte field takes carry records: skip records written just
// before its own record, holding the start of the text (see SpoolLineRecord::encode).
//
// There is one job at a time; its state is one shared record, Spool(). Writers set the
// fields of SpoolLine and call SpoolPrintLine or SpoolEmitLine between SpoolStartJob and
// SpoolEndJob; readers use SpoolReopen, SpoolReadLine and SpoolClose.
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QPainter;
class QPrinter;
class QWidget;

namespace bw::print {
class PrintRun;
}

namespace bw::printing {

inline constexpr int kLineRecordSize = 170;
inline constexpr int kPageTableSize = 1360;
inline constexpr int kRecordsPerTable = kPageTableSize / kLineRecordSize;  // 8
inline constexpr int kTextWidth = 132;
inline constexpr int kFontNameWidth = 20;
inline constexpr int kTitleWidth = 48;
inline constexpr int kPageEntrySize = 10;
inline constexpr int kTableHeadSize = 54;
// Record numbers are signed 32-bit; the padding to a multiple of 8 must fit as well. No
// list comes near it: its file would take 365 GB, and a disk that fills first fails the
// job as any failed write does.
inline constexpr int kMaxLineRecords = 2147483640;

struct SpoolLineRecord {
  int16_t CurrentY = 0;  // <0 skip; 0 keep; >0 move there (mm from the top)
  int16_t CurrentX = 0;  // 0 keep; else move there (mm from the left)
  QString FontName;      // blank: keep the current font name
  float FontSize = 0;    // points
  bool Bold = false, Underline = false, Italic = false;
  bool PageBreak = false;  // the page ends after this record
  bool EndOfLine = false;  // the line ends after this record's text
  QString Text;            // up to 132 characters

  // The record, preceded by the carry records its text needs beyond its own field: a
  // multiple of 170 bytes, 170 for a text of up to 132 bytes of UTF-8.
  QByteArray encode() const;
  // From the record's 170 bytes, preceded by its carry records when it has any.
  static SpoolLineRecord decode(const QByteArray& bytes);
  // How many carry records come before this record (its 170 bytes).
  static int carryRecords(const QByteArray& record);
};

struct SpoolPage {
  int16_t Height = 0;  // whole millimetres
  int32_t FirstRecord = 0, LastRecord = 0;
};

struct SpoolPageTable {
  int16_t PageWidth = 0;  // whole millimetres
  QString Title;          // up to 48 bytes of UTF-8
  std::vector<SpoolPage> Pages;

  int PageCount() const { return int(Pages.size()); }
  // The table as the file ends with it: whole blocks of 1360 bytes.
  QByteArray encode() const;
  // The table at the end of `bytes` (the end of a file, or all of it); no page when the
  // bytes end with no whole table.
  static SpoolPageTable decode(const QByteArray& bytes);
  // The page count in the head, the last 54 bytes of `bytes`; -1 when they are fewer.
  static qint64 pageCountOf(const QByteArray& bytes);
  // The bytes the table of `pages` pages takes at the end of the file.
  static qint64 size(qint64 pages);
};

// The one job. Copies and the page range of a print run travel in fields of their own,
// so a path with a comma prints as well as any other.
struct SpoolJob {
  QString SpoolFileName;
  int SpoolRecordCount = 0;
  bool SpoolCancel = false;
  SpoolLineRecord SpoolLine;
  SpoolPageTable SpoolPages;
  float SpoolLinePos = 0;  // where the next line starts on the page, mm from its top
  int SpoolCopies = 1, SpoolFirstPage = 1, SpoolLastPage = 1;
  // The paper the job is laid out for: the job printer's when the job started. The job
  // prints on it even when another paper was set up since.
  QPageLayout paper;

  // A write that failed: further records are refused, the writers stop and the job is
  // deleted with a message instead of shown.
  bool writeFailed = false;
  // A list whose columns could not all be laid out on the job's paper (the preview says so).
  bool listTooWide = false;
  // The font a page is drawn in at the record being written: SpoolLinePos moves by the
  // height of its lines, as the page is drawn. Both start afresh on every page.
  QString penFamily;
  float penSize = 0;
  float pageTop = 0;            // where the page's first line stands, set by a piece before it ends
  std::unique_ptr<QFile> file;  // open while writing or reading
};

SpoolJob& Spool();
bool SpoolFileOpen();

// Starts a job: a new temporary file when fileName is empty. False (with a message)
// when the file cannot be made; writers then write nothing.
bool SpoolStartJob(const QString& fileName = QString());
// Text of up to 132 characters (longer text is cut between two characters), then SpoolEmitLine.
bool SpoolPrintLine(const QString& text);
// Appends SpoolLine as the next line record and keeps the page bookkeeping. False when
// the record was refused (no open job, a failed write).
bool SpoolEmitLine();
// Pads, writes the page table and opens the preview; returns when the preview closes.
// A job that failed is deleted with a message; an empty job is deleted silently.
void SpoolEndJob(const QString& title);
// Shows the finished job in the preview, modally (or through Hooks().showPreview); a job
// whose file cannot be read again is reported and deleted.
void SpoolShowPreview();
// Ends a job that must not be shown: closes and deletes its file.
void SpoolAbandonJob();
// Makes a finished job readable. False when its file is missing or is no finished job.
bool SpoolReopen();
// Reads line record n (1-based) into SpoolLine; false when it cannot be read.
bool SpoolReadLine(int n);
void SpoolClose();
// Deletes the job's file when it exists.
void SpoolDeleteFile();
// A new, unique, empty file in the temporary folder, prefix "VP"; empty on failure.
QString SpoolTempFileName();

// Whether a page table read back from a file is one this spool could have written for
// a file of `lineRecords` records.
bool PageTableValid(const SpoolPageTable& t, int lineRecords);

// ---- The printer of print jobs ----
// The program's printer (platform print), set up by the set-up dialog and used by every run.
QPrinter& JobPrinter();
// The printer set-up dialog; true when it ended with OK. Jobs made from then on are laid
// out for the paper set up there.
bool ShowPrinterSetup(QWidget* parent = nullptr);
// When the job printer is now set up for another paper than the job was laid out for:
// what the user is told (the job keeps its paper, later jobs take the new one). Empty
// when the paper is the same.
QString OtherPaperNote();
// When the job's list could not be laid out on its paper: what the preview tells the
// user before it is printed. Empty when every column fits.
QString ListTooWideNote();
// Gives the job printer the job's paper for a run; the destructor gives back the paper
// that was set up, for the jobs that follow.
class JobPaper {
 public:
  explicit JobPaper(QPrinter& printer);
  ~JobPaper();
  JobPaper(const JobPaper&) = delete;
  JobPaper& operator=(const JobPaper&) = delete;

 private:
  QPrinter& printer_;
  QPageLayout setUp_;
  bool changed_ = false;
};
// Starts a print of the job `jobName` on the job printer through `run` (made for it): the
// PDF printer asks for its file first. False when the user cancelled that (nothing said)
// or the printer refused (said).
bool StartPrint(QPainter& painter, print::PrintRun& run, const QString& jobName, QWidget* parent = nullptr);
// Tells the user that the last print failed: the file that could not be written, or a
// printer error.
void ReportPrintFailure();

// What the spool and the preview show modally, replaceable by tests: the preview of the
// finished job and the preview's page box. The print and set-up dialogs and the PDF
// printer's save dialog have their seams in platform print.
struct PrintHooks {
  std::function<void()> showPreview;
  // The preview's page box: returns the answer, empty when cancelled.
  std::function<QString(const QString& title, const QString& prompt, const QString& answer)> inputBox;
  // The printing window's run: called before each record is printed, so a test can
  // press Cancel in the middle of a run.
  std::function<void(int record)> beforePrintRecord;
};
PrintHooks& Hooks();

}  // namespace bw::printing
