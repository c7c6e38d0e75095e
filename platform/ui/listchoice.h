#pragma once
// Which items of a list its buttons act on. The item a list shows as current (its focus
// frame, the fields beside it filled from it) is the one a button for one item acts on;
// a list that holds several choices (Ctrl+click, Shift+click) acts on its selected items.
//
// A list view makes its first item current without selecting it when it takes the
// keyboard with nothing current, and keeps a current item that a Ctrl+click or Ctrl+Space
// deselected: a single-choice list made here keeps its current item and its selection one
// and the same, so that what the list shows is what its buttons get, however it was chosen
// (a click, the arrow keys, the program), and taking the keyboard chooses nothing.
#include <QList>
#include <functional>

class QAbstractItemView;
class QObject;

namespace bw::ui {

// The list holds one choice: its current item is its only selected item, an item
// deselected is no longer current, and the list taking the keyboard chooses nothing.
void MakeSingleChoice(QAbstractItemView* list);

// The row a button acting on one item acts on: the current row; -1 when there is none.
int ChosenRow(const QAbstractItemView* list);
// The rows a button acting on several items acts on, top down: the selected rows of a
// list that takes several, else the chosen row alone; empty when none is chosen.
QList<int> ChosenRows(const QAbstractItemView* list);

// Nothing chosen: no row current or selected, also not when the list next takes the
// keyboard, until the user picks one.
void ClearChoice(QAbstractItemView* list);
// The item the window acted on is gone (deleted, taken off): nothing is chosen in its
// place, and the keyboard goes to the list, where one more Enter acts on nothing.
void ChosenItemGone(QAbstractItemView* list);

// Runs `changed` with the chosen row (-1: none) each time it changes, whoever changed it:
// an item chosen by the keyboard counts as one clicked. Ends with `context`.
void OnChoiceChanged(QAbstractItemView* list, QObject* context, std::function<void(int row)> changed);

}  // namespace bw::ui
