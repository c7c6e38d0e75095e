/*
 * Finds the page for a topic or for the contents, then passes it to one shared function that opens
 * it and reports either failure in an information message, so callers get no result back.
 */
#include "app/apphelp.h"

#include <QDir>

#include "app/gps.h"
#include "platform/help/help.h"
#include "platform/paths/programfolder.h"
#include "platform/ui/messagebox.h"

namespace bw {

namespace {

void show(const QString& page) {
  switch (help::OpenPage(page)) {
    case help::Result::Opened:
      return;
    case help::Result::NotInstalled:
      ui::ShowMessage(
          HelpNotInstalledText(QDir::toNativeSeparators(QDir(paths::programFolder()).filePath(QStringLiteral("help")))),
          ui::Icon::Information);
      return;
    case help::Result::NotOpened:
      // The desktop has no browser for the page: say where it lies.
      ui::ShowMessage(QDir::toNativeSeparators(page), ui::Icon::Information);
      return;
  }
}

}  // namespace

void ShowHelpTopic(int topic) { show(help::TopicPage(topic)); }

void ShowHelpContents() { show(help::ContentsPage()); }

// ShowHelpTopic goes along as the callback, so help asked for inside the window ends in the same
// failure messages.
void SetHelpContext(QWidget* window, int topic) { help::SetHelpContext(window, topic, &ShowHelpTopic); }

}  // namespace bw
