/*
 * Lists the rows of the Folders table and prints the chosen ones, passing each on as its key and
 * name to the base window's runListing.
 */
#include "catalogue/gpsprtfl.h"

#include <QListWidget>

#include "catalogue/folderprint.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "texts/chartfolders_texts.h"

namespace bw {

gpsprtfl::gpsprtfl(QWidget* parent) : PrintListWindow(parent, QStringLiteral("gpsprtfl"), 1019, false) {
  SetTexts_gpsprtfl(this);
  LoadPattern();
  fill(List1, QStringLiteral("Folders"), QStringLiteral("description"), QStringLiteral("folder"));
}

void gpsprtfl::Command1_Click() {
  QList<catalogue::PrintedFolder> folders;
  for (int row : ui::ChosenRows(List1))
    folders.push_back({List1->item(row)->data(Qt::UserRole).toInt(), List1->item(row)->text()});
  if (folders.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoFolderSelected, ui::Icon::Information);
    return;
  }
  // The folders are captured by reference, so the listing has to be finished with them before this
  // method returns.
  runListing([&](const printing::ListContext& c) { return catalogue::PrintFolderList(c, folders); });
}

}  // namespace bw
