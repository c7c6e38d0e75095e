/*
 * Builds the controls the catalogue windows share: a sorted list carrying row keys, plain buttons,
 * a quote filter for text fields and the deletion question. The list keeps the database key in the
 * item's user data, because sorting makes row numbers useless as identity.
 */
#include "catalogue/cataloguewidgets.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw::catalogue {

namespace {

class CaselessItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  // Names that differ only in case fall back to an exact comparison, so their order is fixed:
  // "Chart" comes before "chart".
  bool operator<(const QListWidgetItem& other) const override {
    const int c = QString::compare(text(), other.text(), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : text() < other.text();
  }
};

}  // namespace

SortedList::SortedList(QWidget* parent, const QString& name, bool multiSelect) : QListWidget(parent) {
  setObjectName(name);
  if (multiSelect)
    setSelectionMode(QAbstractItemView::ExtendedSelection);
  else
    ui::MakeSingleChoice(this);
  setSortingEnabled(true);
}

void SortedList::fill(const std::vector<Entry>& entries) {
  clear();
  for (const Entry& e : entries) addEntry(e);
}

void SortedList::addEntry(const Entry& e) {
  auto* item = new CaselessItem(e.description);
  item->setData(Qt::UserRole, e.id);
  addItem(item);
}

int SortedList::idAt(int row) const {
  const QListWidgetItem* i = item(row);
  // Gives 0 for a row outside the list, such as the -1 of no current row.
  return i ? i->data(Qt::UserRole).toInt() : 0;
}

QList<int> SortedList::selectedRows() const { return ui::ChosenRows(this); }

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

void refuseQuotes(QLineEdit* field) {
  // textEdited fires for the user's edits only, so the setText below does not call this again.
  QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
    if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"'))) return;
    const int pos = field->cursorPosition();
    QString clean = text;
    clean.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    field->setText(clean);
    // setText moves the cursor to the end, so it is put back, less the characters removed: pasting
    // a'b into an empty field gives position 3 - 1 = 2.
    field->setCursorPosition(std::max(0, pos - int(text.size() - clean.size())));
  });
}

bool confirmDeletion(const QStringList& names) {
  const auto& t = shared().texts;
  const QString text = names.size() == 1 ? t.MsgAreYouSureYouWant + names.first() : t.MsgAreYouSureYouWant2;
  return ui::ShowMessage(text, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

}  // namespace bw::catalogue
