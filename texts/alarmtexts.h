#pragma once
// Texts of the anchor watch, sound set-up, radar target and graph windows that their code
// picks at run time.
#include <QString>

namespace bw {

// "Querying", "Tracking" or "Lost" for the status letters Q, T and L; empty for any other.
QString RadarStatusWord(const QString& letter);

}  // namespace bw
