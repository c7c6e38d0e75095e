// The English texts of the catalogue windows: captions, control texts and tool tips, and
// the designed texts their procedures leave in place.
#include <QAbstractButton>
#include <QLabel>

#include "catalogue/formchartmanager.h"
#include "catalogue/gpsdelch.h"
#include "catalogue/gpsexpch.h"
#include "catalogue/gpsfl.h"
#include "catalogue/gpsprtfl.h"
#include "catalogue/gpsselch.h"
#include "cataloguefixture.h"

namespace bw {
namespace {

// Compares windows with literal texts, one row per control. The database fixture stands behind it
// because these windows work on the catalogue's tables and the shared texts.
class CatalogueTexts : public test::CatalogueFixture {
 protected:
  // Answers a marker text in place of failing, so that a control that is missing or has no text
  // shows up in the comparison under its own name.
  static QString shown(QWidget* w, const QString& control, bool toolTip) {
    QWidget* c = w->findChild<QWidget*>(control);
    if (!c) return QStringLiteral("<missing>");
    if (toolTip) return c->toolTip();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    return QStringLiteral("<no text>");
  }
  struct Expected {
    const char* control;
    const char* text;
    // Last and false by default, so that a row for an ordinary text needs just two strings.
    bool toolTip = false;
  };
  void expect(QWidget* w, const char* caption, std::initializer_list<Expected> texts) {
    // Puts the window's object name into each failure below, as names like Command1 occur in many
    // windows.
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(w->windowTitle(), QLatin1String(caption));
    for (const Expected& e : texts)
      EXPECT_EQ(shown(w, QLatin1String(e.control), e.toolTip), QLatin1String(e.text)) << e.control;
  }
};

TEST_F(CatalogueTexts, EveryWindow) {
  gpsfl fl;
  expect(&fl, "Update folders",
         {{"Command1", "&New"}, {"Command2", "&Edit"}, {"Command3", "&Delete"}, {"Command4", "&Charts"}});
  // Takes the address of `fl`, as `fold` does below. `fl` is declared first and so outlives both.
  gpsefl efl(&fl);
  expect(&efl, "Enter folder", {{"Label1", "Description"}, {"Command1", "&Ok"}, {"Command2", "&Cancel"}});
  // Must come before `fold` is made, because that window takes its caption from this field while
  // it is being built.
  fl.descriptionField()->setText(QStringLiteral("My folder"));
  gpsfold fold(&fl);
  // The caption "Folder" gives way to the folder's name at once.
  expect(&fold, "My folder",
         {{"w_add", "Add >>"}, {"w_remove", "<< Remove"}, {"Label1", "Charts"}, {"Label2", "Folder"}});
  gpsselch selch;
  expect(&selch, "Select chart", {{"Command1", "&Ok"}, {"Command2", "&Cancel"}});
  gpsselfl selfl;
  expect(&selfl, "Select folder", {{"Command1", "&Ok"}, {"Command2", "&Cancel"}});
  gpsdelch delch;
  expect(&delch, "Delete chart", {{"Command1", "&Ok"}, {"Command2", "&Cancel"}});
  gpsprtfl prtfl;
  expect(&prtfl, "Print folders", {{"Command1", "&Ok"}, {"Command2", "&Cancel"}});
  gpsexpch expch;
  expect(&expch, "Export chart information",
         {{"Check1", "Inclusive folders"},
          {"Command1", "&Ok"},
          {"Command2", "&Cancel"},
          {"v30", "BRIMWAVE Pro 3.0"},
          {"v20", "BRIMWAVE Pro 2.0"}});
  // The rows marked true compare the tool tips of two buttons instead of their texts.
  FormChartManager manager;
  expect(&manager, "Chart manager",
         {{"LabelCharts", "Charts:"},
          {"LabelFolders", "Folders:"},
          {"LabelProperties", "Properties"},
          {"LabelDescription", "Description:"},
          {"LabelPath", "Path:"},
          {"LabelBitmap", "Bitmap:"},
          {"ButtonBrowse", "Change path", true},
          {"ButtonBitmap", "Change bitmap", true},
          {"ButtonApply", "Apply"},
          {"ButtonClose", "&Close"},
          {"ButtonInfo", "BSB Info"}});
  // The entry for all charts holds the first place in the list, ahead of any folder.
  EXPECT_EQ(manager.ComboFolders->itemText(0), QStringLiteral("All charts"));
}

}  // namespace
}  // namespace bw
