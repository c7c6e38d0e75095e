#include "platform/ui/listchoice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <algorithm>

namespace bw::ui {

namespace {

bool takesSeveral(const QAbstractItemView* list) {
  const auto mode = list->selectionMode();
  return mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection ||
         mode == QAbstractItemView::ContiguousSelection;
}

// A list with nothing current, as the keyboard reaches it:
//  - Taking the keyboard, it makes its first item current. In a single-choice list that would
//    choose it (and fill the fields beside the list from it) as the user merely passes
//    through. Told beforehand that nothing is current on purpose, the view leaves it so.
//  - Every key that moves goes to the first item then, End too: End goes to the last.
class ChoiceKeys : public QObject {
 public:
  ChoiceKeys(QAbstractItemView* list, bool singleChoice) : QObject(list), list_(list), single_(singleChoice) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The type first: a list being taken apart still sends events (losing the keyboard).
    const bool focusIn = single_ && event->type() == QEvent::FocusIn;
    const bool end = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_End;
    if (watched != list_ || (!focusIn && !end) || list_->currentIndex().isValid()) return false;
    if (focusIn) list_->setCurrentIndex(QModelIndex());
    if (end) {
      const QAbstractItemModel* model = list_->model();
      const int rows = model ? model->rowCount(list_->rootIndex()) : 0;
      if (rows == 0) return false;
      list_->setCurrentIndex(model->index(rows - 1, 0, list_->rootIndex()));
      return true;
    }
    return false;
  }

 private:
  QAbstractItemView* list_;
  bool single_;
};

void installChoiceKeys(QAbstractItemView* list, bool singleChoice) {
  // By its own type: the class has no meta-object of its own.
  for (QObject* child : list->children())
    if (dynamic_cast<ChoiceKeys*>(child)) return;
  list->installEventFilter(new ChoiceKeys(list, singleChoice));
}

}  // namespace

void MakeSingleChoice(QAbstractItemView* list) {
  if (!list || !list->selectionModel()) return;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  installChoiceKeys(list, true);
  QItemSelectionModel* model = list->selectionModel();
  // Whatever else makes an item current selects it too (the program, rows taken away).
  QObject::connect(model, &QItemSelectionModel::currentChanged, list, [model](const QModelIndex& current) {
    if (current.isValid() && !model->isSelected(current))
      model->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  QObject::connect(model, &QItemSelectionModel::selectionChanged, list, [list, model](const QItemSelection& selected) {
    // An item the program selects becomes the one choice, current as well.
    if (!selected.isEmpty()) {
      const QModelIndex item = selected.indexes().first();
      if (model->currentIndex() != item || model->selectedIndexes().size() > 1)
        model->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      return;
    }
    // An item deselected (Ctrl+click, Ctrl+Space, the program) is no longer the choice.
    if (!model->hasSelection() && model->currentIndex().isValid()) list->setCurrentIndex(QModelIndex());
  });
}

int ChosenRow(const QAbstractItemView* list) {
  if (!list) return -1;
  const QModelIndex current = list->currentIndex();
  return current.isValid() ? current.row() : -1;
}

QList<int> ChosenRows(const QAbstractItemView* list) {
  QList<int> rows;
  if (!list) return rows;
  if (!takesSeveral(list)) {
    if (const int row = ChosenRow(list); row >= 0) rows << row;
    return rows;
  }
  if (!list->selectionModel()) return rows;
  for (const QModelIndex& i : list->selectionModel()->selectedIndexes())
    if (!rows.contains(i.row())) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ClearChoice(QAbstractItemView* list) {
  if (!list) return;
  installChoiceKeys(list, false);
  if (QItemSelectionModel* model = list->selectionModel()) model->clearSelection();
  // Through the view, not its selection model: only then does the view leave its first item
  // alone when it next takes the keyboard.
  list->setCurrentIndex(QModelIndex());
}

void ChosenItemGone(QAbstractItemView* list) {
  if (!list) return;
  ClearChoice(list);
  // Left on the button that acted, the keyboard would act again on whatever came next.
  if (list->isEnabled() && list->focusPolicy() != Qt::NoFocus) list->setFocus(Qt::OtherFocusReason);
}

void OnChoiceChanged(QAbstractItemView* list, QObject* context, std::function<void(int row)> changed) {
  if (!list || !list->selectionModel() || !changed) return;
  QObject::connect(
      list->selectionModel(), &QItemSelectionModel::currentChanged, context,
      [changed = std::move(changed)](const QModelIndex& current) { changed(current.isValid() ? current.row() : -1); });
}

}  // namespace bw::ui
