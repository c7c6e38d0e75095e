#pragma once
// The program's one NMEA input pipeline, for windows that drive it (the simulator, the
// telephone link) without holding the main window.
namespace bw::nmea {

class NmeaInput;

// The NmeaInput owned by a top-level window (the main window), or null when none exists.
NmeaInput* FindNmeaInput();

}  // namespace bw::nmea
