/*
 * Titles a graph window from the shared text tables by its kind number: 0 temperature, 1
 * barograph, 2 depth; a null window is ignored.
 */
#include <QWidget>

#include "texts/commontexts.h"
#include "texts/tables.h"

namespace bw {

void SetGraphCaption(QWidget* window, int graphKind) {
  if (!window) return;
  const TextTables& t = texts::Tables();
  switch (graphKind) {
    case 0:
      window->setWindowTitle(t.WordTemperature);
      break;
    case 1:
      window->setWindowTitle(t.WordBarograph2);
      break;
    case 2:
      window->setWindowTitle(t.WordDepth2);
      break;
    default:
      break;  // an unknown kind keeps the layout's caption
  }
}

}  // namespace bw
