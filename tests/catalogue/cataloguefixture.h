/*
 * Gives each test an empty catalogue of its own: a new gps.mdb in a temporary home, published as
 * the shared main database, and a combo box that the catalogue code reaches through the main
 * window link. Tests fill the tables through the native SQL helpers, then drive the windows and
 * look at the rows, the list and the recorded messages. Tear-down releases the recordsets before
 * it closes the database, and the shared state is reset at both ends.
 */
#pragma once
// A main database with the delivered datums, a chart list standing in for the main
// window's, recorded messages, and a way to answer the next modal dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "catalogue/mainlink.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

namespace bw::test {

template <typename T = QWidget>
T* control(QWidget* w, const char* name) {
  // A missing control is reported by name but null is still returned, so the caller goes on with
  // it.
  T* c = w->findChild<T*>(QLatin1String(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

class CatalogueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    db_ = jet::Database::Create(QDir(home_.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db_);
    database::InsertDeliveredRows(*db_);
    shared().db.MainDb = db_;
    mainList_ = std::make_unique<QComboBox>();
    catalogue::setMainChartList([this] { return mainList_.get(); });
  }
  void TearDown() override {
    // The link's function captures this fixture, so it is taken away before the fixture and its
    // list go.
    catalogue::setMainChartList({});
    shared().mainwin.FolderChartRs.reset();
    shared().db.ChartRs.reset();
    shared().db.MainDb.reset();
    db_->Close();
    resetShared();
  }

  void exec(const QString& sql, const QList<jet::Value>& params = {}) { db_->ExecuteNative(sql, params); }
  // Holds for the latest insert on this connection, so it must be called before anything else is
  // inserted.
  int lastId() { return int(db_->QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong()); }
  long long count(const QString& sql, const QList<jet::Value>& params = {}) {
    return db_->QueryNative(sql, params).first().first().toLong();
  }

  // The box defaults to 50 to 51 north and 1 to 2 east, for tests that need a valid area but do
  // not care where.
  int addChart(const QString& description, const QString& bitmap = QString(), double latmin = 50, double lonmin = 1,
               double latmax = 51, double lonmax = 2) {
    exec(QStringLiteral("INSERT INTO Charts (description, bitmap, mercator, latmin, lonmin, latmax, lonmax) VALUES "
                        "(?1, ?2, -1, ?3, ?4, ?5, ?6)"),
         {description, bitmap, latmin, lonmin, latmax, lonmax});
    return lastId();
  }
  int addFolder(const QString& description) {
    exec(QStringLiteral("INSERT INTO Folders (description) VALUES (?1)"), {description});
    return lastId();
  }
  void addMember(int folder, int chart) {
    exec(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart) VALUES (?1, ?2)"), {folder, chart});
  }
  long long members(int folder) {
    return count(QStringLiteral("SELECT count(*) FROM \"Folder charts\" WHERE folder = ?1"), {folder});
  }

  // Runs `act` on the next modal dialog once it is shown (after the current event).
  void onNextDialog(std::function<void(QWidget*)> act) {
    // To be called before the step that opens the dialog: the timer cannot fire until an event
    // loop runs, and that is the modal dialog's own loop, which otherwise would wait for a user.
    QTimer::singleShot(0, [act] {
      QWidget* modal = QApplication::activeModalWidget();
      // Ends only this function when no dialog is open; the test itself goes on.
      ASSERT_NE(modal, nullptr);
      act(modal);
    });
  }

  QStringList mainListTexts() const {
    QStringList l;
    for (int i = 0; i < mainList_->count(); ++i) l << mainList_->itemText(i);
    return l;
  }

  ScopedHome home_;
  std::shared_ptr<jet::Database> db_;
  ui::ScopedRecordingSink messages_;
  std::unique_ptr<QComboBox> mainList_;
};

}  // namespace bw::test
