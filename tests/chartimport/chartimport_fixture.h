#pragma once
// A catalogue database with the delivered datums, a chart folder and a folder to import
// from, both empty, and helpers to write the files an import reads.
#include <QDir>
#include <QFile>

#include "catalogue/cataloguefixture.h"

namespace bw::test {

class ImportFixture : public CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("charts")));
    ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("import")));
    chartDir_ = home_.path() + QStringLiteral("/charts/");
    importDir_ = home_.path() + QStringLiteral("/import/");
    shared().settings.ChartDir = chartDir_;
  }

  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
  }
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A file in the import folder.
  QString importFile(const QString& name, const QByteArray& bytes) {
    const QString path = importDir_ + name;
    write(path, bytes);
    return path;
  }

  // One column of the chart `description`.
  jet::Value column(const QString& description, const QString& name) {
    const auto rows = db_->QueryNative(
        QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Charts WHERE description = ?1"), {description});
    EXPECT_EQ(rows.size(), 1) << description.toStdString() << " " << name.toStdString();
    return rows.isEmpty() ? jet::Value() : rows.first().first();
  }
  long long charts() { return count(QStringLiteral("SELECT count(*) FROM Charts")); }
  long long memberships() { return count(QStringLiteral("SELECT count(*) FROM \"Folder charts\"")); }

  QString chartDir_, importDir_;
};

}  // namespace bw::test
