#include "logbook/gpsentr.h"

#include "logbook/gpseentr.h"
#include "logbook/logselection.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpsentr::gpsentr(QWidget* parent)
    : TableListWindow({QStringLiteral("gpsentr"),
                       QStringLiteral("Log entry types"),
                       QStringLiteral("description"),
                       1006,
                       QString(),
                       {QStringLiteral("f_logentries")},
                       shared().texts.MsgLogEntryAlreadyExists,
                       {{QStringLiteral("SELECT COUNT(*) FROM \"Log\" WHERE \"Entry type\" = ?1"),
                         QStringLiteral("Entry type"), &LogEntryTypeInUseText}}},
                      parent) {
  showDialog = [this](navobjects::DescriptionResult& r) {
    gpseentr d(r, this);
    d.exec();
  };
  Load();
}

gpsentr::~gpsentr() { Unload(); }

QString gpsentr::listQuery() const { return EntryTypesListSql(); }

void gpsentr::setTexts() { SetTexts_gpsentr(this); }

void gpsentr::Command1_Click() { newDescription(result, showDialog); }

void gpsentr::Command2_Click() {
  // The key stays, so the type's log rows follow the new description. A rename goes
  // through the same check as New: a description another type has, whatever the case of
  // its letters, is refused with "Log entry already exists".
  editDescription(result, showDialog);
}

void gpsentr::unloadSteps() {
  // The log writers look types up in the main window's recordset: renew it.
  auto& d = shared().db;
  if (!d.MainDb || !d.MainDb->IsOpen()) return;
  try {
    if (d.LogEntryTypeRs) d.LogEntryTypeRs->Close();
    d.LogEntryTypeRs = d.MainDb->OpenRecordset(QStringLiteral("Log entry types"));
  } catch (const jet::Error&) {
    d.LogEntryTypeRs.reset();
  }
}

}  // namespace bw::logbook
