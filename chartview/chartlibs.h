#pragma once
// The program's door to the two chart libraries, KrMTsdkTools (bridge) and zbkrmtc
// (adapter). Each is loaded by name at the first call into it and each entry point is bound
// by name at its first call; a missing library or entry point fails only that call: the
// call gives no value, lastError() says what is missing, and the user is told once per
// missing entry point.
#include <QString>
#include <optional>

namespace bw::chartlibs {

enum class Library { Bridge, Adapter };

// Folder searched first (tests point it at the build's library folder). By default the
// program's folder, then ../lib beside it, then the system's search path.
// With `only` set, nothing else is searched (tests of a missing library).
void setLibraryFolder(const QString& folder, bool only = false);
QString lastError();

// The entry point `name`, or nullptr with lastError() set.
void* resolve(Library library, const char* name);

// Calls the entry point `name` of `library` as a function returning R.
template <typename R, typename... Args>
std::optional<R> call(Library library, const char* name, Args... args) {
  void* f = resolve(library, name);
  if (!f) return std::nullopt;
  return reinterpret_cast<R (*)(Args...)>(f)(args...);
}

// The same for entry points without a result; false when the call could not be made.
template <typename... Args>
bool callVoid(Library library, const char* name, Args... args) {
  void* f = resolve(library, name);
  if (!f) return false;
  reinterpret_cast<void (*)(Args...)>(f)(args...);
  return true;
}

// Forgets loaded libraries and bound entry points (tests).
void reset();

}  // namespace bw::chartlibs
