/*
 * Builds the date and time fields, the type list and the buttons, and turns what the user entered
 * into a period and a types text. The constructor leaves the fields and the list empty; a derived
 * window fills them with startValues and fillTypes. readPeriod then takes the selected keys and
 * the four field texts, lets ReadPeriod judge them, and shows a message when it refuses. The
 * database and the message texts come from the shared state.
 */
#include "logbook/logperiodwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "logbook/gpscal.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw::logbook {

namespace {

// The fields select their whole text when they get the focus.
class SelectOnFocus : public QObject {
 public:
  using QObject::QObject;
  // Returns false whatever the event, so the field still handles it itself after the selection.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) SelectAllOnEntry(field, event);
    return false;
  }
};

}  // namespace

LogPeriodWindow::LogPeriodWindow(const QString& name, int helpTopic, bool dateTips, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(name);
  // One filter serves the four fields; as a child of the window it is deleted with it.
  auto* filter = new SelectOnFocus(this);
  auto field = [this, filter](const char* objectName) {
    auto* f = new QLineEdit(this);
    f->setObjectName(QLatin1String(objectName));
    f->setMaxLength(40);
    f->installEventFilter(filter);
    return f;
  };
  auto label = [this](const char* objectName, const char* designed) {
    auto* l = new QLabel(QLatin1String(designed), this);
    l->setObjectName(QLatin1String(objectName));
    return l;
  };
  auto button = [this](const char* objectName, const char* designed) {
    auto* b = new QPushButton(QLatin1String(designed), this);
    b->setObjectName(QLatin1String(objectName));
    return b;
  };
  // Qt tabs through widgets in the order they are created, so moving these lines, or the list and
  // buttons below, changes the tab order.
  from_ = field("from");
  fromh_ = field("fromh");
  tod_ = field("tod");
  toh_ = field("toh");
  if (dateTips) {
    from_->setToolTip(QStringLiteral("mm-dd-yyyy"));
    tod_->setToolTip(QStringLiteral("mm-dd-yyyy"));
  }
  Command3_ = button("Command3", "?");
  Command4_ = button("Command4", "?");
  for (QPushButton* b : {Command3_, Command4_}) b->setFixedWidth(28);
  auto* grid = new QGridLayout;
  grid->addWidget(label("Label1", "From date"), 0, 0);
  grid->addWidget(from_, 0, 1);
  grid->addWidget(Command3_, 0, 2);
  grid->addWidget(label("Label4", "From hour"), 1, 0);
  grid->addWidget(fromh_, 1, 1);
  grid->addWidget(label("Label2", "To date"), 2, 0);
  grid->addWidget(tod_, 2, 1);
  grid->addWidget(Command4_, 2, 2);
  grid->addWidget(label("Label3", "To hour"), 3, 0);
  grid->addWidget(toh_, 3, 1);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List1"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumSize(180, 160);

  Command1_ = button("Command1", "&Ok");
  Command2_ = button("Command2", "&Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command1_);
  buttons->addWidget(Command2_);

  auto* top = new QHBoxLayout;
  top->addLayout(grid);
  top->addWidget(list_, 1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(buttons);

  connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
  // Topic 0 sets no help context for the window.
  if (helpTopic) SetHelpContext(this, helpTopic);
  ui::SetWindowButtons(this, Command1_, Command2_);
}

// The list is cleared before the database is looked at, so a missing or closed database leaves it
// empty instead of showing old entries. An empty `offered` lets every row in.
void LogPeriodWindow::fillTypes(const std::function<bool(const QString&)>& offered) {
  list_->clear();
  jet::Database* db = shared().db.MainDb.get();
  if (!db || !db->IsOpen()) return;
  try {
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(QStringLiteral("Log entry types"));
    while (!rs->Eof()) {
      const QString description = rs->Field(QStringLiteral("description")).toString();
      if (!offered || offered(description)) {
        auto* item = new QListWidgetItem(description);
        // The row's key travels with the item, so selectedTypes needs neither the description nor
        // the list position to find the type.
        item->setData(Qt::UserRole, QVariant::fromValue<int>(int(rs->Field(QStringLiteral("Entry type")).toLong())));
        list_->addItem(item);
      }
      // Outside the condition on purpose: a row that is not offered must be stepped over too, or
      // the loop would never end.
      rs->MoveNext();
    }
  } catch (const jet::Error&) {
    // A table that cannot be read leaves the list as far as it was filled.
  }
}

void LogPeriodWindow::startValues() {
  const QString today = ShortDateText(QDate::currentDate());
  from_->setText(today);
  fromh_->setText(QStringLiteral("00:00"));
  tod_->setText(today);
  toh_->setText(QStringLiteral("23:59"));
}

// Returns the stored keys of the chosen rows, not their row numbers; with nothing chosen the list
// is empty.
QList<int> LogPeriodWindow::selectedTypes() const {
  QList<int> keys;
  for (int row : ui::ChosenRows(list_)) keys << list_->item(row)->data(Qt::UserRole).toInt();
  return keys;
}

// `typesText` may be null when the caller needs only the period, and it is written only on
// success. `period` goes to ReadPeriod without a check here. Each refusal shows its own message
// before false is returned, so the caller need not report it again.
bool LogPeriodWindow::readPeriod(QString* typesText, Period* period) {
  const QList<int> types = selectedTypes();
  const auto& t = shared().texts;
  switch (ReadPeriod(types, from_->text(), fromh_->text(), tod_->text(), toh_->text(), period)) {
    case PeriodError::NoType:
      ui::ShowMessage(t.MsgNoLogEntryTypeSelected, ui::Icon::Information);
      return false;
    case PeriodError::DateTime:
      ui::ShowMessage(t.MsgDateTimeNotCorrect, ui::Icon::Information);
      return false;
    case PeriodError::None:
      break;
  }
  if (typesText) *typesText = TypesText(types);
  return true;
}

// The calendar gets the field itself, so each button works on its own date.
void LogPeriodWindow::Command3_Click() { ShowCalendar(from_, this); }

void LogPeriodWindow::Command4_Click() { ShowCalendar(tod_, this); }

}  // namespace bw::logbook
