#pragma once
// Schema upgrades of the main database from version 4 to 13, one step a version.
#include <QString>

namespace bw::jet {
class Database;
}

namespace bw {

// Each step changes the layout of db by one version and fills the new columns. They
// neither begin a transaction nor write the version: UpgradeMainDatabase does both.
void conv4to5(jet::Database& db);
void conv5to6(jet::Database& db);
void conv6to7(jet::Database& db);
void conv7to8(jet::Database& db);
void conv8to9(jet::Database& db);
void conv9to10(jet::Database& db);
void conv10to11(jet::Database& db);
void conv11to12(jet::Database& db);
void conv12to13(jet::Database& db);

namespace database {

// `version` of the Version row with Id 1; -1 when the table, the row or a number is missing.
// Throws when the file is damaged or no database at all.
int ReadSchemaVersion(jet::Database& db);

// Runs every step from `fromVersion` up to 13, each in its own transaction that also
// records the version it reached, so a failure leaves a file the next start resumes from.
// The last step also sets "Date last used". Throws the failing step's error after rolling
// that step back.
void UpgradeMainDatabase(jet::Database& db, int fromVersion);

}  // namespace database
}  // namespace bw
