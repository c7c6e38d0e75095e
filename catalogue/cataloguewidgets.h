#pragma once
// Small pieces the catalogue windows share: sorted lists of rows with their keys, the
// selected keys, and the field that swallows quote characters.
#include <QList>
#include <QListWidget>
#include <QString>
#include <vector>

#include "catalogue/catalogue.h"

class QLineEdit;
class QPushButton;

namespace bw::catalogue {

// A list box sorted by text without regard to case; item data = the row's key.
class SortedList : public QListWidget {
  Q_OBJECT
 public:
  SortedList(QWidget* parent, const QString& name, bool multiSelect);
  void fill(const std::vector<Entry>& entries);
  void addEntry(const Entry& e);
  int idAt(int row) const;
  // The chosen rows from the top down: the selected ones, or the current one of a list that
  // holds a single choice.
  QList<int> selectedRows() const;
};

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text);
// The apostrophe and the double quote never reach the field (typed or pasted).
void refuseQuotes(QLineEdit* field);

// The confirmation of a deletion naming the chosen items: the item's name for one, the
// selection wording for several. True on Yes.
bool confirmDeletion(const QStringList& names);

}  // namespace bw::catalogue
