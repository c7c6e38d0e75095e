#pragma once
// Helpers shared by the tests.
#include <QString>
#include <QTemporaryDir>

namespace bw::test {

// ../shared/realdata, or an empty text when it is absent (tests then skip).
QString realData(const QString& relative);
// tests/fixtures/<relative>
QString fixture(const QString& relative);

// A temporary folder with a short path, for tests where the path is not the point: under
// /tmp whatever TMPDIR says (TMPDIR when /tmp cannot be written), so that a long TMPDIR
// does not run the test's files into the program's limits on paths.
class ShortTempDir : public QTemporaryDir {
 public:
  ShortTempDir();
};

// A fresh program folder and settings folder for one test, on a short path; restores the
// environment after.
class ScopedHome {
 public:
  ScopedHome();
  ~ScopedHome();
  QString programFolder() const;
  QString path() const { return dir_.path(); }

 private:
  ShortTempDir dir_;
  QByteArray oldHome_, oldConfig_;
};

}  // namespace bw::test

#define BW_REQUIRE_REALDATA(path)                                         \
  do {                                                                    \
    if ((path).isEmpty()) GTEST_SKIP() << "../shared/realdata is absent"; \
  } while (0)
