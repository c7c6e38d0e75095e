#pragma once
// The list windows of the reference tables (datums, ellipsoids): a list of the rows by
// description, New, Edit and Delete through an edit dialog. Each row is found by its key,
// and a row is written completely or not at all.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QListWidget;

namespace bw {

namespace jet {
class Recordset;
}

// The values handed to and from an edit dialog, as texts, by column name.
using ReferenceValues = QMap<QString, QString>;

class ReferenceListWindow : public QWidget {
  Q_OBJECT
 public:
  ~ReferenceListWindow() override;

  void Command1_Click();  // "&New"
  void Command2_Click();  // "&Edit"
  void Command3_Click();  // "&Delete"

 protected:
  struct Setup {
    QString windowName;  // objectName of the window
    QString table;       // Datums, Ellipsoids
    QString keyColumn;   // datum, ellipse
    QString menuItem;    // the main-window item disabled while open
    int helpTopic = 0;
    // The list, opened and after every New, Edit or Delete. It leaves out the built-in
    // row of key 0, which every conversion falls back to and no one may edit or delete.
    QString listSql;
    QStringList columns;        // the columns the dialog edits
    QStringList numberColumns;  // those of them that hold numbers
    // The program's shared cursors over the table, reopened when the window closes so
    // that they see the rows added meanwhile.
    std::vector<std::shared_ptr<jet::Recordset>*> sharedCursors;
    // The rows of other tables that point at a row (native SQL counting them for key ?1)
    // and why the row then stays: a datum of a chart, an ellipsoid of a datum. A setting
    // held in memory (the receiver's datum) counts when `setting` says it names the key.
    struct Reference {
      QString countSql;
      std::function<QString(const QString& description, long long rows)> text;
      std::function<bool(long long key)> setting = {};
    };
    std::vector<Reference> references;
  };
  ReferenceListWindow(QWidget* parent, Setup setup);
  // Whether no other row points at the row of `key`; otherwise says why it stays.
  bool mayDelete(long long key, const QString& description);
  // Runs after the derived window is built: texts and the first list.
  void Load(void (*setTexts)(QWidget*));

  // The values of a new row.
  virtual ReferenceValues NewValues() const = 0;
  // Shows the edit dialog; true when the user confirmed it (values then hold the result).
  virtual bool RunDialog(ReferenceValues& values) = 0;

  void closeEvent(QCloseEvent* event) override;

 private:
  // After the refill the first row is current (Choice::First), or none is and the keyboard
  // rests in the list (Choice::None: the row acted on is gone).
  enum class Choice { First, None };
  void Reload(const QString& sql, Choice choice);
  bool WriteRow(jet::Recordset& rs, const ReferenceValues& values);
  bool FindRow(jet::Recordset& rs, long long key);
  void Unload();

  Setup setup_;
  QListWidget* list_;
  std::unique_ptr<jet::Recordset> rs_;
  bool unloaded_ = false;
};

}  // namespace bw
