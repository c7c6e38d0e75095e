#pragma once
// The lists of the upload windows: filled from a table by description with the key as item
// data, and the keys of the chosen entries in list order (the selected ones of a list that
// takes several, the current one of a list that takes one).
#include <QList>
#include <QString>

class QListWidget;
class QWidget;

namespace bw::exchange {

void FillKeyList(QListWidget* list, const QString& table, const QString& keyField);
QList<int> SelectedKeys(const QListWidget* list);
// A sorted list with extended selection, or one that holds a single choice, named.
QListWidget* MakeUploadList(QWidget* parent, const char* name, bool multiple);

}  // namespace bw::exchange
