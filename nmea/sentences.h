#pragma once
// The NMEA 0183 sentences the program reads: one table from sentence id to its slot, the
// fewest parts it needs and its handler, the field split, and the handlers themselves.
//
// A handler takes no arguments: it reads shared().nav.SentenceFields, which the
// dispatcher sets just before the call (element 0 the address field such as "$GPRMC",
// element n the n-th data field, the last element the checksum digits, empty when the
// line had none). It answers false to have the sentence counted bad; CallHandler counts,
// checks the parts and catches every failure.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

#include "store/state/navigation.h"

namespace bw::nmea {

using SentenceHandler = bool (*)();

struct SentenceEntry {
  const char* id;  // characters 4-6 of the line
  SentenceSlot slot;
  int minParts;  // elements of SentenceFields, address and checksum included
  SentenceHandler handler;
};

// The 23 slots plus DBK, which shares the DBS slot, and MWV, which shares the VWR slot.
const std::array<SentenceEntry, 25>& SentenceTable();
// The entry of a sentence id (case-sensitive), or nullptr.
const SentenceEntry* FindSentence(QStringView id);

// "*" and "," both separate fields; the checksum digits always come last (an empty
// element when the line had no "*"), so every handler sees the same positions.
QStringList SplitSentenceFields(const QString& line);

enum class Checksum { Absent, Good, Bad };
// The XOR of the characters between the leading "$"/"!" and the last "*", against the
// two hexadecimal digits after it.
Checksum CheckSentenceChecksum(QStringView line);

// Counts the sentence in its slot, checks its parts and runs its handler; a rejection or
// any failure inside the handler counts bad.
void CallHandler(const SentenceEntry& entry);

// Position and fix sentences.
bool processgga();
bool processgll();
bool processrmc();
bool processrma();
bool processvtg();
bool processgsa();
bool processgsv();
// Instrument sentences.
bool processdbs();
bool processdbt();
bool processdpt();
bool processhdm();
bool processhdt();
bool processhsc();
bool processmmb();
bool processmtw();
bool processrmb();
bool processrsd();
bool processvhw();
bool processvlw();
bool processvwr();
bool processmwv();
bool processzda();
// Radar targets.
bool processtll();
bool processttm();
// The own ship-report line "$SHIPS": no slot and no counters.
void processships();

}  // namespace bw::nmea
