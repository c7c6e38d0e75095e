#pragma once
// The three imports of exchange files into the database, and the menu commands of the
// main window that choose the file and run them ("Import waypoints...", "Import route...",
// "Import track..." under "&Import/Export").
//
// Each import is one transaction and checks every record before it stores any: a file
// that is not of its kind, a record whose values lie outside the globe, a file that cannot
// be read or a database failure leaves the database as it was, and one message names the
// file and why. A file cut short (its length no whole number of records) is imported in
// its whole records and the cut is told. It returns whether the file was imported.
#include <QString>
#include <functional>

class QWidget;

namespace bw::exchange {

// Names made from the file's folder are fitted to their columns: a folder too long for one
// becomes "..." and its end followed by a digest of the whole folder (8 hexadecimal digits).
//
// A waypoint file: each "A" record finds the waypoint of its name or adds it (type
// "Imported", group = the file's folder, datum = ReceiverDatum); "P" sets its proximity,
// "1" to "5" append memo lines. Then the waypoint selection is opened again.
bool ImportWaypointFile(const QString& path);
// A route file: route "<folder> <base>" with one new waypoint per record (type "Route
// point", group "Route points"), all in one transaction, <base> being the file's name
// without extension. The waypoints are named "<base> <n+1>", <base> cut to fit their 25
// characters, and the route takes the same <base>; when the route's name or one of the
// waypoints' is taken, "<base>~2", "~3" and so on, so every route file of a folder, and
// the same file again, can be imported.
bool ImportRouteFile(const QString& path);
// A track file: every record a point of the track named by the file's folder (added when
// none has that name), stamped with the time of the import.
bool ImportTrackFile(const QString& path);

// The click events of the menu items w_imp_wp, w_imp_rt and w_imp_tr: the Open dialog
// (cancel returns silently), the hourglass, the import.
void w_imp_wp_Click(QWidget* parent);
void w_imp_rt_Click(QWidget* parent);
void w_imp_tr_Click(QWidget* parent);

// Replaces the Open dialog (tests answer with a path; an empty text is a cancel). An
// empty function restores the dialog. Arguments: the filter and the default extension.
using ExchangeFilePicker = std::function<QString(const QString& filter, const QString& extension)>;
void setExchangeFilePicker(ExchangeFilePicker picker);

}  // namespace bw::exchange
