#include "platform/help/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

#include "platform/paths/programfolder.h"

namespace bw::help {

namespace {

Opener& opener() {
  static Opener o = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return o;
}

constexpr const char* kTopicProperty = "HelpContextID";

}  // namespace

QString TopicPage(int topic) {
  return QDir(paths::programFolder()).filePath(QStringLiteral("help/%1.html").arg(topic));
}

QString ContentsPage() { return QDir(paths::programFolder()).filePath(QStringLiteral("help/index.html")); }

Result OpenPage(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile()) return Result::NotInstalled;
  return opener()(QUrl::fromLocalFile(file.absoluteFilePath())) ? Result::Opened : Result::NotOpened;
}

void setOpener(Opener o) {
  opener() = o ? std::move(o) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void SetHelpContext(QWidget* window, int topic, const std::function<void(int)>& show) {
  if (!window) return;
  const bool had = window->property(kTopicProperty).isValid();
  window->setProperty(kTopicProperty, topic);
  if (had) return;
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [window, show] {
    if (show) show(HelpContext(window));
  });
}

int HelpContext(const QWidget* window) { return window ? window->property(kTopicProperty).toInt() : 0; }

}  // namespace bw::help
