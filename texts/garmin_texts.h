#pragma once
// Texts of the Garmin receiver link that are not a window's own.
#include <QString>

namespace bw {

// The question after the fifth refusal of one packet.
QString TextGarminErrorSendingPacket();
// Appended to the receiver label when the receiver sent its own protocol list.
QString TextGarminUsingCapabilityProtocol();
// The record label of a transfer that announced no records.
QString TextGarminNoData();
// The receiver label: "ID: 130, Ver: 2.60", a line break and the description strings.
QString TextGarminReceiverIdentity(int productId, int major, const QString& minorTwoDigits, const QString& description);
// The record label: the identifier or "GARMIN Trackpoint", then " (n/max)".
QString TextGarminRecordProgress(const QString& what, int value, int maximum);
QString TextGarminTrackpoint();
// The name of a received waypoint without an identifier, numbered in the transfer.
QString TextGarminUnnamedWaypoint(int number);
// A Garmin receiver that went silent in the middle of a download; of our own.
QString TextGarminStoppedAnswering();
// Appended to the record label of an upload that failed; of our own.
QString TextGarminUploadFailedSuffix();
// A receiver that did not answer: `message` ("No Garmin found, or not GRMN/GRMN protocol
// selected" or "No Magellan found"), then, of our own, the port tried and where its number is
// set, and for a Garmin that GRMN/GRMN is set on the receiver itself.
QString TextReceiverNotFound(const QString& message, bool garmin, int port, const QString& device);

}  // namespace bw
