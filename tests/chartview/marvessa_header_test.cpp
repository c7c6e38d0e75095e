// Reading and checking the 512-byte header of a tiled Marvessa chart.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "chartview/wdfformat.h"
#include "marvessa_builder.h"
#include "platform/ui/messagebox.h"

namespace bw {
namespace {

using test::WdfFields;
using test::WdfHeaderBytes;

// Digest of the file's whole content, so that two readings of the same path can be compared
// without keeping the bytes.
QByteArray Hash(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Numbers differ from the WdfFields defaults and, where two fields are easily swapped, from each
// other (tiles 512 by 384), so a value read at a wrong offset shows up. The four bounds are exact
// binary fractions and survive the round trip without rounding.
TEST(MarvessaHeader, ReadsEveryFieldAtItsOffsetAndLeavesTheFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("north.wdf"));
  WdfFields f;
  f.title = "Noordzee - Den Helder tot Terschelling";
  f.projection = 2;
  f.scale = 150000;
  f.imageWidth = 12345;
  f.imageHeight = 23456;
  f.tileWidth = 512;
  f.tileHeight = 384;
  f.columns = 25;  // "Y"
  f.rows = 3;      // "C"
  f.tileType = 2;
  f.north = 53.75;
  f.south = 52.875;
  f.east = 5.5;
  f.west = 4.25;
  test::WriteBytes(path, WdfHeaderBytes(f));
  // Hash and time are both taken before the read: the hash shows changed content, the time also a
  // rewrite with the same bytes.
  const QByteArray before = Hash(path);
  const QDateTime modified = QFileInfo(path).lastModified();

  ui::ScopedRecordingSink sink;
  WdfHeader h;
  ASSERT_EQ(ReadWdfHeader(path, 1, h), 1);
  EXPECT_TRUE(sink.messages.empty());

  // Texts are kept as stored, with their padding: whoever shows them trims them.
  EXPECT_EQ(h.ChartTitle.size(), 80);
  EXPECT_EQ(h.ChartTitle.trimmed(), QStringLiteral("Noordzee - Den Helder tot Terschelling"));
  EXPECT_EQ(h.Agency.size(), 60);
  EXPECT_EQ(h.Agency.trimmed(), QStringLiteral("Test agency"));
  // The date fills its ten bytes exactly, so it has no padding; the one-character edition below
  // comes back with nine blanks.
  EXPECT_EQ(h.ScanDate, QStringLiteral("2003-05-01"));
  EXPECT_EQ(h.Edition, QStringLiteral("3         "));
  EXPECT_EQ(h.DatumName.trimmed(), QStringLiteral("WGS 84"));
  EXPECT_EQ(h.Projection, 2);
  EXPECT_EQ(h.ScaleNumber, 150000);
  EXPECT_EQ(h.ImageWidth, 12345);
  EXPECT_EQ(h.ImageHeight, 23456);
  EXPECT_EQ(h.TileWidth, 512);
  EXPECT_EQ(h.TileHeight, 384);
  // The header byte holds 64 + 25 = 89, the letter "Y"; TileColumns() takes the 64 off again.
  EXPECT_EQ(h.TileColumnsChar, 'Y');
  EXPECT_EQ(h.TileRowsChar, 'C');
  EXPECT_EQ(h.TileColumns(), 25);
  EXPECT_EQ(h.TileRows(), 3);
  EXPECT_EQ(h.TileType, 2);
  EXPECT_DOUBLE_EQ(h.NorthLat, 53.75);
  EXPECT_DOUBLE_EQ(h.SouthLat, 52.875);
  EXPECT_DOUBLE_EQ(h.EastLon, 5.5);
  EXPECT_DOUBLE_EQ(h.WestLon, 4.25);
  // The fields nothing uses are read and kept with the rest.
  EXPECT_EQ(h.raw, WdfHeaderBytes(f));

  EXPECT_EQ(Hash(path), before);
  EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

TEST(MarvessaHeader, TextsKeepTheirSingleByteCharacters) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.wdf"));
  WdfFields f;
  // The literal is split because a hex escape takes in all hex digits that follow it: unsplit, the
  // "be" of "benhavn" would become part of \xF8.
  f.title = QByteArray(
      "K\xF8"
      "benhavn \xC5"
      "lborg \x96 Baie d\x92"
      "Ouessant");  // ø, Å, – and ’ in Windows-1252, the headers' code page
  test::WriteBytes(path, WdfHeaderBytes(f));
  WdfHeader h;
  ASSERT_EQ(ReadWdfHeader(path, 1, h), 1);
  // The dash and the apostrophe tell the code pages apart: bytes 0x96 and 0x92 are control
  // characters in Latin-1, so decoding as Latin-1 would fail here although ø and Å would pass.
  EXPECT_EQ(h.ChartTitle.trimmed(), QString::fromUtf8("København Ålborg – Baie d’Ouessant"));
}

TEST(MarvessaHeader, TheCheckByteIsTheXorOfTheFirst511Bytes) {
  // A header of zero bytes passes the check byte itself (its tile counts are -64 and its
  // tile type gives no extension) ...
  const QByteArray zeros(512, '\0');
  WdfHeader h;
  // Unusable rather than BadCheckByte shows that the check passed: the XOR of 511 zeros is 0,
  // which is also the last byte.
  EXPECT_EQ(ParseWdfHeader(zeros, h), WdfHeaderStatus::Unusable);
  EXPECT_EQ(h.TileColumns(), -64);
  EXPECT_EQ(h.TileRows(), -64);
  EXPECT_TRUE(WdfTileExtension(h.TileType).isEmpty());

  // ... and any one changed byte, the check byte included, fails it.
  const QByteArray good = WdfHeaderBytes(WdfFields{});
  ASSERT_EQ(ParseWdfHeader(good, h), WdfHeaderStatus::Ok);
  // Flipping one bit in bytes 0 to 510 changes the computed XOR by 0x10, and flipping it in byte
  // 511 changes the stored one, so the two always differ. BadCheckByte is expected even where the
  // flip lands in a size or a bound, so the check byte is judged ahead of the values.
  for (int i = 0; i < 512; ++i) {
    QByteArray bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x10);
    EXPECT_EQ(ParseWdfHeader(bad, h), WdfHeaderStatus::BadCheckByte) << "byte " << i;
  }
}

TEST(MarvessaHeader, ADamagedHeaderIsReportedAndItsValuesStayRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("damaged.wdf"));
  QByteArray bytes = WdfHeaderBytes(WdfFields{});
  // This turns 5 into about 5.000000015, still a usable bound, so only the check byte can refuse
  // the header.
  bytes[300] = static_cast<char>(bytes[300] + 1);  // inside EastLon
  test::WriteBytes(path, bytes);

  ui::ScopedRecordingSink sink;
  WdfHeader h;
  EXPECT_EQ(ReadWdfHeader(path, 1, h), 0);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, QStringLiteral("Fehler in File: ") + path);
  EXPECT_EQ(sink.messages[0].title, QStringLiteral("Error in Marvessa - Header"));
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Stop);
  // A result of 0 does not mean that h is untouched: the fields are filled in before the check
  // byte refuses them.
  EXPECT_EQ(h.ImageWidth, 3000);
  EXPECT_EQ(h.TileColumns(), 5);
}

// Headers that pass or need no check byte but cannot place anything are refused with
// the same message: a conversion through them would divide by zero.
TEST(MarvessaHeader, HeadersThatCannotBeUsedAreRefusedWithTheHeaderMessage) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    std::function<QByteArray()> bytes;  // null: no file at all
  };
  // Makes a builder that runs later, in the loop, so the inner lambda keeps its own copy of
  // `change`. WdfHeaderBytes computes the check byte after the change, which leaves the altered
  // value as the only reason for a refusal.
  const auto with = [](std::function<void(WdfFields&)> change) {
    return [change] {
      WdfFields f;
      change(f);
      return WdfHeaderBytes(f);
    };
  };
  // "511 bytes" lacks just the check byte. The last case needs a test of its own kind, since NaN
  // compares false with everything and slips through a plain "out of range" comparison.
  const Case cases[] = {
      {"missing file", nullptr},
      {"empty file", [] { return QByteArray(); }},
      {"511 bytes", [] { return WdfHeaderBytes(WdfFields{}).left(511); }},
      {"all zero", [] { return QByteArray(512, '\0'); }},
      {"north equals south", with([](WdfFields& f) { f.south = f.north; })},
      {"east equals west", with([](WdfFields& f) { f.east = f.west; })},
      {"Mercator north equals south", with([](WdfFields& f) { f.projection = 2, f.south = f.north; })},
      {"no image width", with([](WdfFields& f) { f.imageWidth = 0; })},
      {"no image height", with([](WdfFields& f) { f.imageHeight = 0; })},
      {"negative image width", with([](WdfFields& f) { f.imageWidth = -3000; })},
      {"latitude beyond the pole", with([](WdfFields& f) { f.north = 95; })},
      {"bound not a number", with([](WdfFields& f) { f.west = std::nan(""); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".wdf"));
    // An empty std::function counts as false, so "missing file" writes nothing, while "empty file"
    // has a builder and leaves a file of zero bytes.
    if (c.bytes) test::WriteBytes(path, c.bytes());
    // A new sink for each case keeps the count of one message from including those of earlier
    // cases.
    ui::ScopedRecordingSink sink;
    WdfHeader h;
    EXPECT_EQ(ReadWdfHeader(path, 1, h), 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("Fehler in File: ") + path);
    EXPECT_EQ(sink.messages[0].icon, ui::Icon::Stop);
    if (!c.bytes) EXPECT_FALSE(QFileInfo::exists(path)) << "the reader must not create the file";
  }
}

// The file is a good one, so the mode alone can stop the read. The result is 0 as for a refused
// header, but no message is shown.
TEST(MarvessaHeader, OnlyMode1Reads) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("north.wdf"));
  test::WriteBytes(path, WdfHeaderBytes(WdfFields{}));
  ui::ScopedRecordingSink sink;
  for (int mode : {0, 2, -1}) {
    WdfHeader h;
    // A marker that differs from the file's 3000: it would be overwritten if the header were
    // parsed after all.
    h.ImageWidth = 77;
    EXPECT_EQ(ReadWdfHeader(path, mode, h), 0);
    EXPECT_EQ(h.ImageWidth, 77) << "nothing read for mode " << mode;
  }
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace bw
