/*
 * Finds help pages as files under the program folder, opens them through a replaceable opener and
 * ties F1 to a topic number kept on each window. F1 reads the window's current topic and passes it
 * to a callback; ShowHelpTopic turns it into a page path, and show hands that to OpenPage and
 * reports any result but Opened in a message. The opener and the not-installed text are
 * function-local statics shared by the whole process.
 */
#include "platform/help/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

#include "platform/paths/programfolder.h"
#include "platform/ui/messagebox.h"

namespace bw::help {

namespace {

Opener& opener() {
  static Opener o = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return o;
}

constexpr const char* kTopicProperty = "HelpContextID";

std::function<QString(const QString&)>& notInstalledText() {
  static std::function<QString(const QString&)> t;
  return t;
}

void show(const QString& page) {
  switch (OpenPage(page)) {
    case Result::Opened:
      return;
    case Result::NotInstalled: {
      const QString folder = QDir::toNativeSeparators(QDir(paths::programFolder()).filePath(QStringLiteral("help")));
      ui::ShowMessage(notInstalledText() ? notInstalledText()(folder) : folder, ui::Icon::Information);
      return;
    }
    case Result::NotOpened:
      // The desktop has no browser for the page: say where it lies.
      ui::ShowMessage(QDir::toNativeSeparators(page), ui::Icon::Information);
      return;
  }
}

}  // namespace

QString TopicPage(int topic) {
  return QDir(paths::programFolder()).filePath(QStringLiteral("help/%1.html").arg(topic));
}

QString ContentsPage() { return QDir(paths::programFolder()).filePath(QStringLiteral("help/index.html")); }

Result OpenPage(const QString& path) {
  const QFileInfo file(path);
  // isFile is false for a folder too, so only an existing file reaches the opener.
  if (!file.isFile()) return Result::NotInstalled;
  return opener()(QUrl::fromLocalFile(file.absoluteFilePath())) ? Result::Opened : Result::NotOpened;
}

void setOpener(Opener o) {
  opener() = o ? std::move(o) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void SetHelpContext(QWidget* window, int topic, const std::function<void(int)>& show) {
  if (!window) return;
  // Only the first call adds the shortcut and keeps its callback; later calls just change the
  // number. Two F1 shortcuts on one window would be ambiguous, and Qt would not emit activated for
  // them.
  const bool had = window->property(kTopicProperty).isValid();
  window->setProperty(kTopicProperty, topic);
  if (had) return;
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [window, show] {
    if (show) show(HelpContext(window));
  });
}

// An unset property converts to 0, so a topic 0 looks the same as no topic.
int HelpContext(const QWidget* window) { return window ? window->property(kTopicProperty).toInt() : 0; }

void setNotInstalledText(std::function<QString(const QString& folder)> text) { notInstalledText() = std::move(text); }

}  // namespace bw::help

namespace bw {

void ShowHelpTopic(int topic) { help::show(help::TopicPage(topic)); }

void ShowHelpContents() { help::show(help::ContentsPage()); }

void SetHelpContext(QWidget* window, int topic) { help::SetHelpContext(window, topic, &ShowHelpTopic); }

}  // namespace bw
