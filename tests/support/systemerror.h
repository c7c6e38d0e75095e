#pragma once
// The system's own text for an errno value, in the language of the test's locale, as the
// program shows it.
#include <QString>
#include <cstring>

namespace bw::test {

inline QString systemErrorText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace bw::test
