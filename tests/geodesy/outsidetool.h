#pragma once
// Reference tools of the field (GeographicLib's RhumbSolve, GeodSolve, GeoConvert; PROJ's
// cs2cs and cct), run once per table of cases: one input line per case, one output line
// back. A missing tool fails the test: scripts/setup installs them (geographiclib-tools,
// proj-bin), and a comparison that silently does not run proves nothing.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#include <vector>

namespace bw::test {

inline std::optional<QStringList> RunTool(const QString& program, const QStringList& args,
                                          const QStringList& inputLines) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return std::nullopt;
  QProcess p;
  p.start(path, args);
  if (!p.waitForStarted(10000)) return std::nullopt;
  p.write(inputLines.join(QLatin1Char('\n')).toUtf8() + '\n');
  p.closeWriteChannel();
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The numbers of one output line (blanks and tabs between them).
inline std::vector<double> Numbers(const QString& line) {
  std::vector<double> out;
  for (const QString& word : line.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
    bool ok = false;
    const double v = word.toDouble(&ok);
    if (ok) out.push_back(v);
  }
  return out;
}

}  // namespace bw::test

#define BW_REQUIRE_TOOL(result, program)                                                        \
  do {                                                                                          \
    if (!(result)) FAIL() << program << " did not run (install geographiclib-tools, proj-bin)"; \
  } while (0)
