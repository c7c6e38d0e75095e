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
void putBytes(QByteArray& b, int offset, int width, const QByteArray& bytes) {
  const QByteArray field = bytes.left(width).leftJustified(width, ' ');
  std::memcpy(b.data() + offset, field.constData(), size_t(width));
}
// Left-aligned in `width` bytes, cut between two characters, padded with blanks.
void putText(QByteArray& b, int offset, int width, const QString& text) {
  putBytes(b, offset, width, utf8Start(textBytes(text), width));
}
QString getText(const QByteArray& b, int offset, int width) {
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
  return f.seek(offset) && f.write(bytes) == bytes.size();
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

QByteArray SpoolPageTable::encode() const {
  QByteArray b(kPageTableSize, '\0');
  putInt16(b, 0, PageCount);
  putInt16(b, 2, PageWidth);
  putText(b, 4, kTitleWidth, Title);
  for (int i = 0; i < kMaxPages; ++i) {
    putInt16(b, 52 + 2 * i, PageHeight[size_t(i)]);
    putInt16(b, 488 + 2 * i, FirstRecord[size_t(i)]);
    putInt16(b, 924 + 2 * i, LastRecord[size_t(i)]);
  }
  return b;
}

SpoolPageTable SpoolPageTable::decode(const QByteArray& b) {
  SpoolPageTable t;
  if (b.size() < kPageTableSize) return t;
  t.PageCount = getInt16(b, 0);
  t.PageWidth = getInt16(b, 2);
  t.Title = getText(b, 4, kTitleWidth);
  for (int i = 0; i < kMaxPages; ++i) {
    t.PageHeight[size_t(i)] = getInt16(b, 52 + 2 * i);
    t.FirstRecord[size_t(i)] = getInt16(b, 488 + 2 * i);
    t.LastRecord[size_t(i)] = getInt16(b, 924 + 2 * i);
  }
  return t;
}

bool PageTableValid(const SpoolPageTable& t, int lineRecords) {
  if (t.PageCount < 1 || t.PageCount > kMaxPages || t.PageWidth < 1) return false;
  for (int p = 0; p < t.PageCount; ++p) {
    const int first = t.FirstRecord[size_t(p)], last = t.LastRecord[size_t(p)];
    if (t.PageHeight[size_t(p)] < 1 || first < 1 || last < first || last > lineRecords) return false;
  }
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
  s.SpoolPages.PageCount = 1;
  s.SpoolPages.FirstRecord[0] = 1;
  s.SpoolPages.LastRecord[0] = 1;
  s.SpoolLinePos = 0;
  resetLineFields(s.SpoolLine);
  s.SpoolLine.CurrentY = 1;  // the first text stands 1 mm below the top of page 1
  s.SpoolCancel = false;
  s.paper = JobPrinter().pageLayout();
  s.writeFailed = false;
  s.full = false;
  s.fullOfRecords = false;
  s.lastPageClosed = false;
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
  if (!SpoolFileOpen() || s.writeFailed || s.full || s.SpoolRecordCount + count > kMaxLineRecords) {
    if (SpoolFileOpen() && s.SpoolRecordCount + count > kMaxLineRecords && !s.full) s.full = s.fullOfRecords = true;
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
  const size_t page = size_t(t.PageCount - 1);
  t.LastRecord[page] = int16_t(s.SpoolRecordCount);
  if (l.PageBreak) {
    t.PageHeight[page] = wholeMm(PrintPageHeightMm());
    t.PageWidth = wholeMm(PrintPageWidthMm());
    if (t.PageCount >= kMaxPages) {
      // No room for another page: the job keeps what it has and refuses the rest.
      s.full = true;
      s.lastPageClosed = true;
    } else {
      t.PageCount += 1;
      t.FirstRecord[page + 1] = int16_t(s.SpoolRecordCount + 1);
      t.LastRecord[page + 1] = int16_t(s.SpoolRecordCount + 1);
    }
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
  if (s.SpoolLinePos == 0 && t.PageCount > 1 && !s.lastPageClosed) t.PageCount -= 1;
  t.PageHeight[size_t(t.PageCount - 1)] = wholeMm(PrintPageHeightMm());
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
  if (s.full)
    ui::ShowMessage(
        s.fullOfRecords ? printtexts::JobTooLongRecords(kMaxLineRecords) : printtexts::JobTooLong(kMaxPages),
        ui::Icon::Information);
  SpoolShowPreview();
}

bool SpoolReopen() {
  SpoolJob& s = Spool();
  SpoolClose();
  if (s.SpoolFileName.isEmpty() || !QFile::exists(s.SpoolFileName)) return false;
  auto f = std::make_unique<QFile>(s.SpoolFileName);
  if (!f->open(QIODevice::ReadOnly)) return false;
  const qint64 tables = f->size() / kPageTableSize;
  if (tables < 1 || tables * kRecordsPerTable > kMaxLineRecords + kRecordsPerTable) return false;
  if (!f->seek((tables - 1) * kPageTableSize)) return false;
  const QByteArray bytes = f->read(kPageTableSize);
  const SpoolPageTable t = SpoolPageTable::decode(bytes);
  if (bytes.size() != kPageTableSize || !PageTableValid(t, int(tables - 1) * kRecordsPerTable)) return false;
  s.SpoolPages = t;
  s.file = std::move(f);
  return true;
}

bool SpoolReadLine(int n) {
  SpoolJob& s = Spool();
  if (!SpoolFileOpen() || n < 1) return false;
  const qint64 offset = qint64(n - 1) * kLineRecordSize;
  if (offset + kLineRecordSize > s.file->size() - kPageTableSize || !s.file->seek(offset)) return false;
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
