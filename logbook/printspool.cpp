#include "logbook/printspool.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "logbook/printmetrics.h"
#include "logbook/printtext.h"
#include "logbook/spoolrender.h"
#include "platform/ui/messagebox.h"
#include "texts/printing_texts.h"

namespace bw::printing {

namespace {

void putInt16(QByteArray& b, int offset, int16_t v) { qToLittleEndian<int16_t>(v, b.data() + offset); }
int16_t getInt16(const QByteArray& b, int offset) { return qFromLittleEndian<int16_t>(b.constData() + offset); }
void putInt32(QByteArray& b, qsizetype offset, int32_t v) { qToLittleEndian<int32_t>(v, b.data() + offset); }
int32_t getInt32(const QByteArray& b, qsizetype offset) { return qFromLittleEndian<int32_t>(b.constData() + offset); }
void putBool(QByteArray& b, int offset, bool v) { putInt16(b, offset, v ? -1 : 0); }
bool getBool(const QByteArray& b, int offset) { return getInt16(b, offset) != 0; }

// The bytes of a text as the file holds it: UTF-8, without the trailing blanks that the
// padding stands for.
QByteArray textBytes(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end).toUtf8();
}

// The longest start of `bytes` of at most `width` bytes that ends between two characters.
QByteArray utf8Start(const QByteArray& bytes, int width) {
  if (bytes.size() <= width) return bytes;
  qsizetype n = width;
  while (n > 0 && (uchar(bytes.at(n)) & 0xC0) == 0x80) --n;
  return bytes.left(n);
}

// `bytes` left-aligned in `width` bytes at `offset`, padded with blanks.
void putBytes(QByteArray& b, qsizetype offset, int width, const QByteArray& bytes) {
  const QByteArray field = bytes.left(width).leftJustified(width, ' ');
  std::memcpy(b.data() + offset, field.constData(), size_t(width));
}
// Left-aligned in `width` bytes, cut between two characters, padded with blanks.
void putText(QByteArray& b, qsizetype offset, int width, const QString& text) {
  putBytes(b, offset, width, utf8Start(textBytes(text), width));
}
QString getText(const QByteArray& b, qsizetype offset, int width) {
  return QString::fromUtf8(QByteArrayView(b.constData() + offset, width));
}

// A text longer than its field (up to 132 characters of any script take up to 528 bytes
// of UTF-8) is carried by skip records written just before its own record: each carries
// 132 bytes of its start, and the last byte of the record's own text field says how many
// carry records come before it. The byte can't be part of UTF-8 text.
constexpr int kTextOffset = 38;
constexpr uchar kCarryMark = 0xF8;  // + the number of carry records, 1 to 4
int carriesOf(const QByteArray& record) {
  if (record.size() < kLineRecordSize) return 0;
  const uchar mark = uchar(record.at(kTextOffset + kTextWidth - 1));
  return mark > kCarryMark ? mark - kCarryMark : 0;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Whole millimetres of a printer metric, kept in the 16-bit field.
int16_t wholeMm(double v) { return int16_t(std::clamp<long long>(std::llround(v), 1, 32767)); }

void resetLineFields(SpoolLineRecord& l) {
  l.EndOfLine = false;
  l.PageBreak = false;
  l.CurrentY = 0;
  l.CurrentX = 0;
  l.Text = blanks(kTextWidth);
}

bool writeAt(QFile& f, qint64 offset, const QByteArray& bytes) {
  // A seek flushes the write buffer: records appended one after another need none.
  return (f.pos() == offset || f.seek(offset)) && f.write(bytes) == bytes.size();
}

}  // namespace

QByteArray SpoolLineRecord::encode() const {
  // At most 132 characters, so at most 528 bytes: four carry records.
  const QByteArray text = textBytes(FirstCharacters(Text, kTextWidth));
  // Carry records for what does not fit: each takes 132 bytes, this record keeps at most
  // 131 and its mark.
  const int carries = text.size() <= kTextWidth ? 0 : int(text.size() / kTextWidth);
  QByteArray out;
  out.reserve(kLineRecordSize * (carries + 1));
  for (int i = 0; i < carries; ++i) {
    QByteArray c(kLineRecordSize, '\0');
    putInt16(c, 0, -1);
    putBytes(c, 4, kFontNameWidth, QByteArray());
    putBytes(c, kTextOffset, kTextWidth, text.mid(qsizetype(i) * kTextWidth, kTextWidth));
    out += c;
  }
  QByteArray b(kLineRecordSize, '\0');
  putInt16(b, 0, CurrentY);
  putInt16(b, 2, CurrentX);
  putText(b, 4, kFontNameWidth, FontName);
  const float size = std::isfinite(FontSize) ? FontSize : 0.0f;
  qToLittleEndian<float>(size, b.data() + 24);
  putBool(b, 28, Bold);
  putBool(b, 30, Underline);
  putBool(b, 32, Italic);
  putBool(b, 34, PageBreak);
  putBool(b, 36, EndOfLine);
  putBytes(b, kTextOffset, kTextWidth, text.mid(qsizetype(carries) * kTextWidth));
  if (carries > 0) b[kTextOffset + kTextWidth - 1] = char(kCarryMark + carries);
  return out + b;
}

int SpoolLineRecord::carryRecords(const QByteArray& record) { return carriesOf(record); }

SpoolLineRecord SpoolLineRecord::decode(const QByteArray& bytes) {
  SpoolLineRecord r;
  if (bytes.size() < kLineRecordSize) {
    r.CurrentY = -1;  // unreadable: a skip record
    return r;
  }
  // The record itself is the last one; carry records before it hold the start of its text.
  const QByteArray b = bytes.right(kLineRecordSize);
  r.CurrentY = getInt16(b, 0);
  r.CurrentX = getInt16(b, 2);
  r.FontName = getText(b, 4, kFontNameWidth);
  r.FontSize = qFromLittleEndian<float>(b.constData() + 24);
  r.Bold = getBool(b, 28);
  r.Underline = getBool(b, 30);
  r.Italic = getBool(b, 32);
  r.PageBreak = getBool(b, 34);
  r.EndOfLine = getBool(b, 36);
  const int carries = carriesOf(b);
  QByteArray text;
  if (carries > 0 && bytes.size() >= qsizetype(kLineRecordSize) * (carries + 1)) {
    const qsizetype first = bytes.size() - qsizetype(kLineRecordSize) * (carries + 1);
    for (int i = 0; i < carries; ++i)
      text += bytes.mid(first + qsizetype(i) * kLineRecordSize + kTextOffset, kTextWidth);
  }
  text += b.mid(kTextOffset, carries > 0 ? kTextWidth - 1 : kTextWidth);
  r.Text = QString::fromUtf8(text);
  return r;
}

qint64 SpoolPageTable::size(qint64 pages) {
  const qint64 bytes = std::max<qint64>(pages, 0) * kPageEntrySize + kTableHeadSize;
  return (bytes + kPageTableSize - 1) / kPageTableSize * kPageTableSize;
}

QByteArray SpoolPageTable::encode() const {
  QByteArray b(size(PageCount()), '\0');
  for (size_t i = 0; i < Pages.size(); ++i) {
    const qsizetype at = qsizetype(i) * kPageEntrySize;
    putInt16(b, int(at), Pages[i].Height);
    putInt32(b, at + 2, Pages[i].FirstRecord);
    putInt32(b, at + 6, Pages[i].LastRecord);
  }
  const qsizetype head = b.size() - kTableHeadSize;
  putInt32(b, head, PageCount());
  qToLittleEndian<int16_t>(PageWidth, b.data() + head + 4);
  putText(b, head + 6, kTitleWidth, Title);
  return b;
}

qint64 SpoolPageTable::pageCountOf(const QByteArray& b) {
  return b.size() < kTableHeadSize ? -1 : getInt32(b, b.size() - kTableHeadSize);
}

SpoolPageTable SpoolPageTable::decode(const QByteArray& b) {
  SpoolPageTable t;
  const qint64 pages = pageCountOf(b);
  if (pages < 0 || size(pages) > b.size()) return t;
  const qsizetype head = b.size() - kTableHeadSize;
  t.PageWidth = qFromLittleEndian<int16_t>(b.constData() + head + 4);
  t.Title = getText(b, head + 6, kTitleWidth);
  const qsizetype start = b.size() - size(pages);
  t.Pages.resize(size_t(pages));
  for (size_t i = 0; i < t.Pages.size(); ++i) {
    const qsizetype at = start + qsizetype(i) * kPageEntrySize;
    t.Pages[i].Height = qFromLittleEndian<int16_t>(b.constData() + at);
    t.Pages[i].FirstRecord = getInt32(b, at + 2);
    t.Pages[i].LastRecord = getInt32(b, at + 6);
  }
  return t;
}

bool PageTableValid(const SpoolPageTable& t, int lineRecords) {
  if (t.PageCount() < 1 || t.PageWidth < 1) return false;
  for (const SpoolPage& p : t.Pages)
    if (p.Height < 1 || p.FirstRecord < 1 || p.LastRecord < p.FirstRecord || p.LastRecord > lineRecords) return false;
  return true;
}

SpoolJob& Spool() {
  static SpoolJob job;
  return job;
}

bool SpoolFileOpen() { return Spool().file && Spool().file->isOpen(); }

void SpoolClose() {
  SpoolJob& s = Spool();
  if (s.file) {
    s.file->close();
    s.file.reset();
  }
}

void SpoolDeleteFile() {
  SpoolClose();
  const QString& name = Spool().SpoolFileName;
  if (!name.isEmpty() && QFile::exists(name)) QFile::remove(name);
}

QString SpoolTempFileName() {
  QTemporaryFile f(QDir(QDir::tempPath()).filePath(QStringLiteral("VPXXXXXX.tmp")));
  f.setAutoRemove(false);
  if (!f.open()) return QString();
  const QString name = f.fileName();
  f.close();
  return name;
}

bool SpoolStartJob(const QString& fileName) {
  SpoolJob& s = Spool();
  SpoolClose();
  s.SpoolFileName = fileName.isEmpty() ? SpoolTempFileName() : fileName;
  s.SpoolRecordCount = 0;
  s.SpoolPages = SpoolPageTable{};
  s.SpoolPages.Pages.push_back(SpoolPage{0, 1, 1});
  s.SpoolLinePos = 0;
  resetLineFields(s.SpoolLine);
  s.SpoolLine.CurrentY = 1;  // the first text stands 1 mm below the top of page 1
  s.SpoolCancel = false;
  s.paper = JobPrinter().pageLayout();
  s.writeFailed = false;
  s.listTooWide = false;
  s.penFamily.clear();
  s.penSize = 0;
  s.pageTop = 0;
  if (!s.SpoolFileName.isEmpty()) {
    if (QFile::exists(s.SpoolFileName)) QFile::remove(s.SpoolFileName);
    auto f = std::make_unique<QFile>(s.SpoolFileName);
    if (f->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
      s.file = std::move(f);
      return true;
    }
  }
  ui::ShowMessage(printtexts::SpoolCannotBeMade(), ui::Icon::Exclamation);
  s.SpoolFileName.clear();
  return false;
}

bool SpoolPrintLine(const QString& text) {
  Spool().SpoolLine.Text = FirstCharacters(text, kTextWidth);
  return SpoolEmitLine();
}

bool SpoolEmitLine() {
  SpoolJob& s = Spool();
  SpoolLineRecord& l = s.SpoolLine;
  const QByteArray records = l.encode();
  const int count = int(records.size() / kLineRecordSize);
  // Record numbers past the limit could not be written to the page table: a file that
  // cannot take them is a failed write.
  if (SpoolFileOpen() && qint64(s.SpoolRecordCount) + count > kMaxLineRecords) s.writeFailed = true;
  if (!SpoolFileOpen() || s.writeFailed) {
    resetLineFields(l);
    return false;
  }
  // The font the page is drawn in from this record on (the rendering rule).
  if (!l.FontName.trimmed().isEmpty()) s.penFamily = l.FontName.trimmed();
  if (std::isfinite(l.FontSize) && l.FontSize >= 1 && l.FontSize <= 200) s.penSize = l.FontSize;
  // A position given by any piece of the page's first line is where the page draws it.
  if (s.SpoolLinePos == 0 && l.CurrentY > 0) s.pageTop = l.CurrentY;
  if (l.EndOfLine) {
    if (s.SpoolLinePos == 0) s.SpoolLinePos = s.pageTop;
    // The line moves down as far as the page drawn moves: its own font's line height,
    // whatever the printer font measured.
    s.SpoolLinePos += float(LineHeightMm(s.penSize > 0 ? s.penSize : PageFont().pointSizeF(), l.Bold, s.penFamily));
  }
  // A long text's carry records go first; the record itself is the last, so a page break
  // still ends its page.
  if (!writeAt(*s.file, qint64(s.SpoolRecordCount) * kLineRecordSize, records)) s.writeFailed = true;
  s.SpoolRecordCount += count;
  SpoolPageTable& t = s.SpoolPages;
  t.Pages.back().LastRecord = s.SpoolRecordCount;
  if (l.PageBreak) {
    t.Pages.back().Height = wholeMm(PrintPageHeightMm());
    t.PageWidth = wholeMm(PrintPageWidthMm());
    t.Pages.push_back(SpoolPage{0, s.SpoolRecordCount + 1, s.SpoolRecordCount + 1});
    s.SpoolLinePos = 0;
    s.pageTop = 0;
    s.penFamily.clear();
    s.penSize = 0;
  }
  resetLineFields(l);
  return !s.writeFailed;
}

void SpoolAbandonJob() {
  SpoolDeleteFile();
  Spool().SpoolCancel = false;
}

void SpoolEndJob(const QString& title) {
  SpoolJob& s = Spool();
  if (!SpoolFileOpen()) return;  // the start failed and was reported
  if (s.SpoolRecordCount == 0) {
    SpoolAbandonJob();
    return;
  }
  bool failed = s.writeFailed;
  s.SpoolLine.CurrentY = -1;
  s.SpoolLine.Text.clear();
  const QByteArray skip = s.SpoolLine.encode();
  while (s.SpoolRecordCount % kRecordsPerTable != 0) {
    s.SpoolRecordCount += 1;
    if (!writeAt(*s.file, qint64(s.SpoolRecordCount - 1) * kLineRecordSize, skip)) failed = true;
  }
  resetLineFields(s.SpoolLine);
  SpoolPageTable& t = s.SpoolPages;
  if (s.SpoolLinePos == 0 && t.PageCount() > 1) t.Pages.pop_back();
  t.Pages.back().Height = wholeMm(PrintPageHeightMm());
  t.PageWidth = wholeMm(PrintPageWidthMm());
  t.Title = title;  // cut between two characters to its 48 bytes when written
  const qint64 tableOffset = qint64(s.SpoolRecordCount) * kLineRecordSize;
  if (!writeAt(*s.file, tableOffset, t.encode()) || !s.file->flush()) failed = true;
  SpoolClose();

  if (failed) {
    SpoolAbandonJob();
    ui::ShowMessage(printtexts::SpoolWriteFailed(), ui::Icon::Exclamation);
    return;
  }
  SpoolShowPreview();
}

bool SpoolReopen() {
  SpoolJob& s = Spool();
  SpoolClose();
  if (s.SpoolFileName.isEmpty() || !QFile::exists(s.SpoolFileName)) return false;
  auto f = std::make_unique<QFile>(s.SpoolFileName);
  if (!f->open(QIODevice::ReadOnly)) return false;
  // Only the page table is read: the head first, for how much of the file's end it takes.
  const qint64 fileSize = f->size();
  if (fileSize % kPageTableSize != 0 || !f->seek(fileSize - kTableHeadSize)) return false;
  const qint64 pages = SpoolPageTable::pageCountOf(f->read(kTableHeadSize));
  const qint64 tableSize = SpoolPageTable::size(pages);
  const qint64 records = (fileSize - tableSize) / kLineRecordSize;
  if (pages < 1 || records < kRecordsPerTable || records > kMaxLineRecords) return false;
  if (!f->seek(fileSize - tableSize)) return false;
  const QByteArray bytes = f->read(tableSize);
  SpoolPageTable t = SpoolPageTable::decode(bytes);
  if (bytes.size() != tableSize || !PageTableValid(t, int(records))) return false;
  s.SpoolPages = std::move(t);
  s.file = std::move(f);
  return true;
}

bool SpoolReadLine(int n) {
  SpoolJob& s = Spool();
  if (!SpoolFileOpen() || n < 1) return false;
  const qint64 offset = qint64(n - 1) * kLineRecordSize;
  if (offset + kLineRecordSize > s.file->size() - SpoolPageTable::size(s.SpoolPages.PageCount()) ||
      !s.file->seek(offset))
    return false;
  QByteArray bytes = s.file->read(kLineRecordSize);
  if (bytes.size() != kLineRecordSize) return false;
  // The start of a long text, from the carry records just before this one.
  const int carries = SpoolLineRecord::carryRecords(bytes);
  if (carries > 0 && n > carries) {
    const qint64 first = offset - qint64(carries) * kLineRecordSize;
    if (s.file->seek(first)) {
      const QByteArray before = s.file->read(qint64(carries) * kLineRecordSize);
      bool carried = before.size() == qint64(carries) * kLineRecordSize;
      for (int i = 0; carried && i < carries; ++i) carried = getInt16(before, i * kLineRecordSize) < 0;
      if (carried) bytes.prepend(before);
    }
  }
  s.SpoolLine = SpoolLineRecord::decode(bytes);
  return true;
}

}  // namespace bw::printing
