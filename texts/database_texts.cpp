// English texts of the database windows: the start-up and about window, the log-on
// dialog and the information-database window.
#include "texts/database_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

namespace {

// The supplier's numbers, shown after "Phone: " and "Fax: " in the about face.
const QString kSupplierPhone = QStringLiteral("+31 (0)10 000 00 00");
const QString kSupplierFax = QStringLiteral("+31 (0)10 000 00 01");

}  // namespace

// Puts the product name, version, warning and supplier contacts on the start-up window in one
// ApplyTexts call. Controls are addressed by name strings the compiler cannot check, so a control
// renamed in the layout has to be renamed here too.
void SetTexts_gpslogo(QWidget* window) {
  // Only the OK and Cancel words come from the shared tables; the other texts of this window are
  // spelled out here.
  const auto& t = texts::Tables();
  // The disclaimer is joined piece by piece; each piece keeps its own blanks.
  QString disclaimer = QStringLiteral("Brimwave Pro is a program to help you with your navigational tasks. ");
  // The piece before ends in a blank and this one starts with one, so two blanks part the
  // sentences. Trimming either side alone leaves one; trimming both runs the sentences together.
  disclaimer += QStringLiteral(" Brimwave Pro cannot replace official printed charts. ");
  // The two adjacent literals are one string to the compiler, and the blank after "next to" is
  // what keeps that word apart from "this" on the next line.
  disclaimer += QStringLiteral(
      " It remains the navigator's responsibility to check all calculations and to keep a dead reckoning next to "
      "this computer program.");
  // The version stands in two literals: the full build number for LabelBuild and the short "3.3"
  // that makes the caption "Brimwave Pro 3.3". A new release has to change both.
  texts::ApplyTexts(
      window,
      {
          texts::Text(QStringLiteral("LabelBuild"), QStringLiteral("Build: ") + QStringLiteral("3.3.1 (27-mar-2003)")),
          texts::Caption(QStringLiteral("Brimwave Pro ") + QStringLiteral("3.3")),
          texts::Text(QStringLiteral("Label4"), QStringLiteral("WARNING")),
          texts::Text(QStringLiteral("Label3"), disclaimer),
          texts::Text(QStringLiteral("Command1"), t.WordOk),
          texts::Text(QStringLiteral("Command2"), t.WordCancel),
          texts::Text(QStringLiteral("Label7"), QStringLiteral("Phone: ") + kSupplierPhone),
          texts::Text(QStringLiteral("Label8"), QStringLiteral("Fax: ") + kSupplierFax),
          texts::Text(QStringLiteral("Label9"), QStringLiteral("Database")),
          texts::ToolTip(QStringLiteral("Label10"), QStringLiteral("Double click here to change database")),
          texts::Text(QStringLiteral("Label12"), QStringLiteral("For support visit our homepage:")),
      });
}

// Label1 and Command1 are names that other windows use as well with other meanings: Command1 is OK
// here but "&Open" in the information-database window. The list therefore fits only the log-on
// dialog.
void SetTexts_gpspassw(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Logon")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("User")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Password")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// Four labels share the name Label1 and are told apart by the index, 0 for Name up to 3 for Area.
// Leaving the index out would no longer say which of the four is meant.
void SetTexts_gpsinf(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Open information database")),
                                texts::Text(QStringLiteral("Label1"), 0, QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label1"), 1, QStringLiteral("Version")),
                                texts::Text(QStringLiteral("Label1"), 2, QStringLiteral("Copyright")),
                                texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("Area")),
                                texts::Text(QStringLiteral("showinfo"), QStringLiteral("Show info on chart")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Open")),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

QString NoInformationAvailableText() { return QStringLiteral("No information available"); }

// A complete sentence without place marks, so it names no file and needs nothing filled in.
QString OpenDatabaseCannotBeReplacedText() {
  return QStringLiteral("This is the database in use; choose another file for the new database.");
}

}  // namespace bw
