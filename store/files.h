#pragma once
// File, path and document routines. Paths arrive in Windows form from stored data and
// dialogs; both "\" and "/" separate folders here.
#include <QString>
#include <functional>

class QUrl;

namespace bw {

bool FileExists(const QString& path);  // wildcards allowed; folders match too
void SplitPath(QString& path, QString& drive, QString& folder, QString& file);
QString PathDrive(const QString& path);
int CountSelectedFiles(const QString& dialogResult);
QString SelectedFilesDirectory(const QString& dialogResult);
QString SelectedFileName(const QString& dialogResult, int n);
// Opens a document, web page or mail address with the desktop's opener. Only http, https,
// mailto and file links are passed on; programs, scripts, installers, archives of code,
// launchers and shortcuts are refused with "Access denied". Nothing named by data is run.
void OpenDocument(const QString& name);
// Whether a file is a program of any kind by its name or its content.
bool IsProgramFile(const QString& path);

// Replaces the desktop opener (tests record what would be opened); empty restores it.
void setDocumentOpenerForTests(std::function<bool(const QUrl&)> opener);

// Path routines of the chart import, shared here. Paths come in Windows form from stored
// data and in Linux form from the file system: "\\" and "/" both separate folders and ":"
// ends a drive. They look at the text only.
int FindLastChar(const QString& text, const QString& ch);  // 1-based, 0 when absent
QString GetDirectoryPart(const QString& path);             // separator kept
QString GetFileNamePart(const QString& path);
QString GetDrivePart(const QString& path);      // ":" kept, empty without a drive
QString GetExtensionPart(const QString& path);  // dot kept, empty without one
QString RemoveExtension(const QString& path);

}  // namespace bw
