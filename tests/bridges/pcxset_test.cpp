// A small BSB-PCX tile set made here: opening it, its tiles, installing it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/flatheader.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "chartfixtures.h"
#include "platform/mtsdk/globalmemory.h"
#include "platform/mtsdk/pcxreader.h"

using namespace bw::test::charts;

namespace {

// Makes small charts of six PCX tiles on disk and runs the picture decoder and the bridge's
// exports over them, from opening a header and fetching a tile to installing the set elsewhere.
// Each TileSet lives in a temporary folder of its own, so a test may damage, rename or add files
// without touching another test. Results come back as raw bytes, the flat header record or a
// device-independent bitmap, and le32 reads their 32-bit fields low byte first. Refusals are
// checked by return code, by error text and by what is or is not left on disk.
int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Makes the parent folder first, because QFile creates a file but not the folders above it. An
// existing file is truncated. A failed ASSERT here leaves only this helper: the failure is
// recorded and the calling test runs on.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// <root>/CHARTHDR/ABC.HDR with 3 x 2 tiles of 40 x 30 pixels in <root>/ABC/ABC.A01 ...;
// tile (c, r) holds colour 10 * c + r + x % 3.
struct TileSet {
  // Must stay ahead of root and header: members are initialised in the order of declaration, and
  // both paths are built from dir. The folder and all in it go when the TileSet is destroyed.
  QTemporaryDir dir;
  QString root = dir.path() + "/src";
  QString header = root + "/CHARTHDR/ABC.HDR";
  // The text in extra is appended as further header lines, so a test can add a K01 line without a
  // second fixture.
  explicit TileSet(const std::string& extra = "", int tileWidth = 40) {
    std::string hdr =
        "VER/1.0\r\nBSB/NA=PCX TEST,NU=P1,RA=120,60,DU=254\r\nKNP/SC=50000,GD=WGS84,PR=MERCATOR\r\n" + extra;
    write(header, QByteArray::fromStdString(hdr));
    for (int c = 1; c <= 3; ++c) {
      for (int r = 1; r <= 2; ++r) {
        std::vector<uint8_t> px(size_t(tileWidth) * 30);
        // i % tileWidth is x, so every row of a tile is alike: tile (2, 2) reads 22, 23, 24, 22
        // and so on from its left edge.
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(10 * c + r + (i % tileWidth) % 3);
        // The column becomes a letter and the row two digits: column 2, row 1 gives ABC.B01.
        write(root + QString("/ABC/ABC.%1%2").arg(QChar('A' + c - 1)).arg(r, 2, 10, QChar('0')),
              makePcx(tileWidth, 30, px));
      }
    }
  }
};

TEST(PcxReader, DecodesRunsAcrossLinesAndThePalette) {
  std::vector<uint8_t> px(5 * 3);
  // Seven equal pixels on lines of five make the colour run on into the second line. The other
  // pixels hold their own index, 7 to 14, so a shifted result shows up.
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i < 7 ? 200 : i);  // 200 needs a run byte
  const QByteArray d = makePcx(5, 3, px);
  bw::mtsdk::PcxImage img;
  ASSERT_EQ(bw::mtsdk::decodePcx({reinterpret_cast<const uint8_t*>(d.data()), size_t(d.size())}, img), "");
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 3);
  EXPECT_EQ(img.pixels, px);
  ASSERT_EQ(img.palette.size(), 256u);
  EXPECT_EQ(img.palette[200].r, 200);
  // 55 is 255 - 200: green differs from red, so swapped channels would be noticed.
  EXPECT_EQ(img.palette[200].g, 55);
  // Truncated data and a header without size fail with a text, never read past the end.
  EXPECT_NE(bw::mtsdk::decodePcx({reinterpret_cast<const uint8_t*>(d.data()), 140}, img), "");
  QByteArray noSize = d;
  // Bytes 8 and 9 hold xmax, bytes 4 and 5 xmin. The width is xmax - xmin + 1, here 0 - 5 + 1 =
  // -4.
  noSize[8] = 0;
  noSize[9] = 0;
  noSize[4] = 5;  // xmax 0 < xmin 5
  EXPECT_NE(bw::mtsdk::decodePcx({reinterpret_cast<const uint8_t*>(noSize.data()), size_t(noSize.size())}, img), "");
}

TEST(PcxReader, RefusesSidesTheDataCannotFillButDecodesLongRuns) {
  const auto decode = [](const QByteArray& d, bw::mtsdk::PcxImage& img) {
    return bw::mtsdk::decodePcx({reinterpret_cast<const uint8_t*>(d.data()), size_t(d.size())}, img);
  };
  // A bare header claiming 8192 x 8192 true-colour pixels: refused from its size alone,
  // before the 201 MB of pixels are made.
  QByteArray huge = makePcx(1, 1, {0}).left(128);
  huge[8] = char(0xFF), huge[9] = char(0x1F), huge[10] = char(0xFF), huge[11] = char(0x1F);  // 8191
  // Byte 65 counts the colour planes. Three planes of 8192 x 8192 bytes make 201,326,592 bytes.
  huge[65] = 3;
  huge[66] = char(0x00), huge[67] = char(0x20);  // 8192 bytes a line
  bw::mtsdk::PcxImage img;
  EXPECT_EQ(decode(huge, img), "The PCX picture's data ends early");
  EXPECT_TRUE(img.pixels.empty());
  int w = 0, h = 0;
  // Reading the size alone must refuse the same header, not just the full decoding.
  EXPECT_NE(bw::mtsdk::readPcxSize({reinterpret_cast<const uint8_t*>(huge.data()), size_t(huge.size())}, w, h), "");

  // One colour over 2000 x 2000 pixels, in runs of 63: the most the format packs, kept.
  QByteArray runs = makePcx(1, 1, {0}).left(128);
  runs[8] = char(1999 & 255), runs[9] = char(1999 >> 8), runs[10] = char(1999 & 255), runs[11] = char(1999 >> 8);
  runs[66] = char(2000 & 255), runs[67] = char(2000 >> 8);
  // 4,000,000 pixels take 63,492 full runs, written 0xFF 7, and a last one of 4, written 0xC4 7.
  // As 2000 is no multiple of 63, runs also cross line ends.
  for (int left = 2000 * 2000; left > 0; left -= 63) {
    runs.append(char(0xC0 | std::min(left, 63)));
    runs.append(char(7));
  }
  // No 256-colour palette follows the runs, and decoding still has to succeed.
  ASSERT_EQ(decode(runs, img), "");
  EXPECT_EQ(img.width, 2000);
  EXPECT_EQ(img.pixels.size(), 2000u * 2000u);
  EXPECT_EQ(img.pixels.back(), 7);
}

TEST(PcxTileSet, OpensWithKindFiveAndGivesItsTiles) {
  TileSet set;
  int32_t handle = 0;
  const void* header = nullptr;
  std::vector<uint8_t> r(bw::bridge::kFlatChartHeaderSize);
  ASSERT_EQ(KrGetHeaderAndOpen(set.header.toLocal8Bit().constData(), 1, &handle, &header, r.data()), 0);
  // Kind 5 stands for a PCX set. The fields after it are tile width and height, then tiles across
  // and down.
  EXPECT_EQ(le32(&r[4]), 5);
  EXPECT_EQ(le32(&r[16]), 40);
  EXPECT_EQ(le32(&r[20]), 30);
  EXPECT_EQ(le32(&r[24]), 3);
  EXPECT_EQ(le32(&r[28]), 2);
  int32_t len = 0;
  // Column and row count from 1. The text is taken by the returned length, without relying on a
  // terminator.
  const char* name = KrGetPCXTileName(2, 1, header, &len);
  EXPECT_EQ(std::string(name, size_t(len)), "ABC.B01");
  EXPECT_TRUE(QFile::exists(set.root + "/ABC/" + QString::fromLatin1(name, len)));

  const int32_t dib = KrGetHDIBFromChart(handle, 2, 2, 0);
  ASSERT_NE(dib, 0);
  const auto* p = static_cast<const uint8_t*>(GlobalMemLock(dib));
  // The bitmap starts with a 40-byte header: width at offset 4, number of colours at 32. The
  // palette follows with 4 bytes a colour, so the pixels begin at 40 + 1024 = 1064.
  EXPECT_EQ(le32(p + 4), 40);
  EXPECT_EQ(le32(p + 32), 256);
  const uint8_t* bits = p + 40 + 4 * 256;
  EXPECT_EQ(bits[0], 22);  // column 2, row 2, x 0
  EXPECT_EQ(bits[1], 23);
  // A palette entry is stored blue, green, red, reserved, hence the + 2.
  EXPECT_EQ(p[40 + 4 * 22 + 2], 22);  // red of colour 22 in the tile's own palette
  // The block is unlocked before it is freed, and p and bits must not be used after this.
  GlobalMemUnlock(dib);
  GlobalMemFree(dib);
  KrClose(handle);
}

TEST(PcxTileSet, UnsafeTileNamesAndSizelessTilesAreRefused) {
  struct Case {
    std::string extra;
    int tileWidth;
    const char* error;
  } cases[] = {
      {"K01/NA=X,FN=../../etc/ABC.KAP\r\n", 40, "refused"},
      {"K01/NA=X,FN=sub/ABC.KAP\r\n", 40, "refused"},
      {"K01/NA=X,FN=..\\ABC.KAP\r\n", 40, "refused"},
  };
  for (const Case& c : cases) {
    TileSet set(c.extra, c.tileWidth);
    // Starts at 5 so that the 0 expected below proves the refused call cleared it.
    int32_t handle = 5;
    const void* header = nullptr;
    EXPECT_LT(KrGetHeaderAndOpen(set.header.toLocal8Bit().constData(), 1, &handle, &header, nullptr), 0);
    EXPECT_EQ(handle, 0);
    char buf[300] = {};
    KrGetLastError(nullptr, sizeof buf, buf);
    EXPECT_NE(std::string(buf).find(c.error), std::string::npos) << buf;
  }
  // A tile whose header gives no width: xmax below xmin.
  TileSet set;
  QFile f(set.root + "/ABC/ABC.A01");
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray d = f.readAll();
  d[4] = 50;  // xmin 50 > xmax 39
  // readAll left the position at the end. Without the seek the changed copy would be appended and
  // the old header would still come first.
  f.seek(0);
  f.write(d);
  f.close();
  int32_t handle = 5;
  const void* header = nullptr;
  EXPECT_LT(KrGetHeaderAndOpen(set.header.toLocal8Bit().constData(), 1, &handle, &header, nullptr), 0);
  char buf[300] = {};
  KrGetLastError(nullptr, sizeof buf, buf);
  EXPECT_NE(std::string(buf).find("no usable size"), std::string::npos) << buf;
}

TEST(PcxInstall, CopiesHeaderAndTilesIntoTheLayout) {
  TileSet set;
  QTemporaryDir dest;
  // A read-only file already at a target is replaced.
  const QString stale = dest.path() + "/ABC/ABC/ABC.A01";
  write(stale, "old");
  QFile::setPermissions(stale, QFile::ReadOwner);
  // A zero-byte tile keeps its date and permissions.
  const QString empty = set.root + "/ABC/ABC.Z99";
  write(empty, QByteArray());
  QFile::setPermissions(empty, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  struct stat src;
  ::stat(QFile::encodeName(empty).constData(), &src);

  // The second round adds a trailing slash and installs over the files of the first. The count
  // stays 7: six tiles and the empty ABC.Z99.
  for (const QString& d : {dest.path(), dest.path() + "/"}) {
    EXPECT_EQ(KrInstallPCX(set.header.toLocal8Bit().constData(), d.toLocal8Bit().constData()), 0);
    EXPECT_TRUE(QFile::exists(dest.path() + "/ABC/CHARTHDR/ABC.HDR"));
    EXPECT_EQ(QDir(dest.path() + "/ABC/ABC").entryList(QDir::Files).size(), 7);
  }
  QFile a01(stale), orig(set.root + "/ABC/ABC.A01");
  ASSERT_TRUE(a01.open(QIODevice::ReadOnly));
  ASSERT_TRUE(orig.open(QIODevice::ReadOnly));
  EXPECT_EQ(a01.readAll(), orig.readAll());
  struct stat dst;
  ASSERT_EQ(::stat(QFile::encodeName(dest.path() + "/ABC/ABC/ABC.Z99").constData(), &dst), 0);
  EXPECT_EQ(dst.st_size, 0);
  // The mask keeps the permission bits and drops the file type.
  EXPECT_EQ(dst.st_mode & 07777, src.st_mode & 07777);
  EXPECT_EQ(dst.st_mtim.tv_sec, src.st_mtim.tv_sec);
  EXPECT_EQ(KrDirectoryExists(QFile::encodeName(dest.path() + "/ABC").constData()), 1);
  EXPECT_EQ(KrDirectoryExists(QFile::encodeName(stale).constData()), 0);
}

TEST(PcxInstall, OntoItsOwnPlaceChangesNothing) {
  TileSet set;
  QFile tile(set.root + "/ABC/ABC.B02");
  ASSERT_TRUE(tile.open(QIODevice::ReadOnly));
  const QByteArray before = tile.readAll();
  tile.close();
  QFile hdr(set.header);
  ASSERT_TRUE(hdr.open(QIODevice::ReadOnly));
  const QByteArray header = hdr.readAll();
  hdr.close();
  // The chart's own root is <dest>/ABC/CHARTHDR and <dest>/ABC/ABC: install it into the
  // folder above, also through a link to it.
  const QString parent = QFileInfo(set.root).absolutePath();
  // From here set.root and set.header name paths that no longer exist, so the test goes on with
  // root.
  ASSERT_TRUE(QDir(parent).rename("src", "ABC"));
  const QString root = parent + "/ABC";
  ASSERT_TRUE(QFile::link(parent, parent + "/../linked-" + QFileInfo(parent).fileName()));
  // absoluteFilePath leaves the link in the path, so the two destinations differ as text but are
  // one folder.
  const QString linked = QFileInfo(parent + "/../linked-" + QFileInfo(parent).fileName()).absoluteFilePath();
  for (const QString& dest : {parent, linked}) {
    EXPECT_EQ(KrInstallPCX((root + "/CHARTHDR/ABC.HDR").toLocal8Bit().constData(), dest.toLocal8Bit().constData()), 0);
    QFile again(root + "/ABC/ABC.B02");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Source and target are the same file here: a copy that first truncated its target would lose
    // the tile.
    EXPECT_EQ(again.readAll(), before);
    QFile h(root + "/CHARTHDR/ABC.HDR");
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_EQ(h.readAll(), header);
    EXPECT_TRUE(QDir(root + "/ABC").entryList({"*.~part"}, QDir::Files).isEmpty()) << "no copy left behind";
  }
  // The link lies beside the temporary folder, not in it, so it has to be removed by hand. This
  // deletes the link, not the folder it points to.
  QFile::remove(linked);
}

TEST(PcxInstall, EarlyRefusals) {
  TileSet set;
  QTemporaryDir dest;
  // Lower-case extension is accepted.
  const QString lower = set.root + "/CHARTHDR/abc.hdr";
  QFile::copy(set.header, lower);
  write(set.root + "/abc/abc.A01", "x");
  EXPECT_EQ(KrInstallPCX(lower.toLocal8Bit().constData(), dest.path().toLocal8Bit().constData()), 0);
  // /tmp exists, so the missing header is the only reason for code 1.
  EXPECT_EQ(KrInstallPCX((set.root + "/CHARTHDR/NONE.HDR").toLocal8Bit().constData(), "/tmp"), 1);
  const QString kap = set.root + "/CHARTHDR/ABC.KAP";
  write(kap, "x");
  EXPECT_EQ(KrInstallPCX(kap.toLocal8Bit().constData(), dest.path().toLocal8Bit().constData()), 2);
  // A tile folder with only a subfolder: nothing to copy, no subfolder copied.
  const QString hollow = set.root + "/CHARTHDR/EMPTY.HDR";
  write(hollow, "BSB/RA=1,1\r\n");
  QDir().mkpath(set.root + "/EMPTY/sub");
  write(set.root + "/EMPTY/sub/x.A01", "x");
  EXPECT_EQ(KrInstallPCX(hollow.toLocal8Bit().constData(), dest.path().toLocal8Bit().constData()), 5);
  EXPECT_FALSE(QFile::exists(dest.path() + "/EMPTY/EMPTY/sub"));
  // A destination that cannot be made.
  const QString blocker = dest.path() + "/file";
  write(blocker, "x");
  // blocker is a regular file, so no folder can be made beneath it.
  EXPECT_EQ(KrInstallPCX(set.header.toLocal8Bit().constData(), (blocker + "/in").toLocal8Bit().constData()), 3);
}

TEST(PcxInstall, RenameFile) {
  QTemporaryDir dir;
  write(dir.filePath("ABC.A01"), "tile");
  KrRenameFile(QFile::encodeName(dir.filePath("ABC.A01")).constData(),
               QFile::encodeName(dir.filePath("ABC.A01.PCX")).constData());
  EXPECT_TRUE(QFile::exists(dir.filePath("ABC.A01.PCX")));
  KrRenameFile(QFile::encodeName(dir.filePath("missing")).constData(),
               QFile::encodeName(dir.filePath("x")).constData());
  // Renaming a file that does not exist must not create the target.
  EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

}  // namespace
