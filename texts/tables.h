/*
 * Declares one plain record of QString members and the accessor that hands out its single
 * instance. A text procedure takes a reference from texts::Tables(), copies the words it needs
 * into its TextItem entries, and ApplyTexts writes those to the window's controls. The strings are
 * read at the moment of the call, so the record has to be filled before the first window loads; a
 * later change to a member does not reach controls that already carry the old text. Nothing here
 * locks the record or checks for empty members, so the order of calls alone keeps filling ahead of
 * reading.
 */
#pragma once
// Shared words and the message table, filled at start-up by SetCommonTexts and
// SetMessageTexts (texts/commontexts.h) and only read afterwards. They live here, below the
// store, so that every folder can show them; shared().texts is the same record.
// Tests that show texts call those two routines first: apart from the hemisphere
// letters, every text is empty until then.
#include <QString>

namespace bw {

// The struct sits in bw while its accessor sits in bw::texts. Take it by reference: a copy is a
// separate record, and texts written into the copy are not seen through Tables().
struct TextTables {
  // Common words, in fill order. The hemisphere letters start filled because the
  // sentence handlers read them even where no window ever loaded.
  QString WordN = QStringLiteral("N"), WordS = QStringLiteral("S"), WordE = QStringLiteral("E"),
          WordW = QStringLiteral("W");
  // From here on the members have no initialiser, so each is a null QString until it is filled.
  // Showing one too early is not reported: ApplyTexts writes the empty text over a label's or
  // button's design text and counts the entry as applied.
  QString WordNm, WordM, WordKm, WordKts;
  QString WordMH, WordKmH, WordT, WordM2;
  QString WordH, WordDate, WordTime, WordLatitude;
  QString WordLongitude, WordEasting, WordNorthing, WordSpeed;
  QString WordDistance, WordCourse, WordRemarks, WordMagnetic;
  // WordOk and WordCancel caption Command1 and Command2 in both track windows, so a changed
  // wording shows in each window that reads them.
  QString WordTrue, WordRange, WordOk, WordCancel;
  QString WordAdjust, WordStop, WordTracksheet, WordWindDirection;
  QString WordWindSpeed, WordPosition, WordDepth, WordMark;
  QString WordGoTo, WordFix, WordSave, WordLoad;
  QString WordNew, WordEdit, WordDelete, WordRoutes;
  QString WordDescription, WordRoute, WordPage, WordTotal;
  QString WordWaypoints, WordTypes, WordGroup, WordLogIsRunning;
  QString WordLogIsStopped, WordWind, WordEntry, WordDateTime;
  QString WordLog, WordDegrees, WordMinutes, WordNorthSouth;
  QString WordEastWest, WordBritishNationalGrid, WordZone, WordZoneDesignator;
  QString WordSelectChart, WordMarkActualPosition, WordSelectFolder, WordLogEntry;
  QString WordShowLog, WordCalculations, WordMOB, WordInstruments;
  QString WordWaterTemperatureGraph, WordDepthGraph, WordBarograph, WordTemperature;
  // A name ending in 2 is a member of its own and not an alias: WordDepth2 does not follow
  // WordDepth, so a changed wording has to be considered for both.
  QString WordBarograph2, WordDepth2, WordShowWind, WordShowWaypoints;
  QString WordEasting2, WordSelectChart2, WordSelectWaypoints, WordCenterChart;
  QString WordZoom, WordShowCircles, WordRefreshChart, WordGoToWaypoint;
  QString WordSetPCTime, WordSelectRoute, WordShowRoute, WordAnchorWatch;
  QString WordShowOverview, WordPrevious, WordFolders, WordCharts;
  QString WordRegion, WordDimensions, WordYes, WordNo;
  QString WordNorthing2, WordUpdated, WordSpeed2, WordCourse2;
  QString WordWindSpeed2, WordWindDirection2, WordCallShips, WordPlotShips;
  QString WordCommunication, WordZones, WordZone2, WordSearchChart;
  QString WordNightScreen, WordNoInput, WordTopMargin, WordBottomMargin;
  QString WordLeftMargin, WordRightMargin, WordScale, WordDepthIn;
  QString WordLastRevision, WordAllCharts, WordAutomaticPositioning, WordFindAlternateChart;
  // WordSearchChartOverview and WordSearchChartDetail are the two sources of SearchChartCaption
  // below. The caption holds its own string, so it has to be chosen again when either word or the
  // setting changes.
  QString WordNext, WordStart, WordSearchChartOverview, WordSearchChartDetail;

  // Caption of the two search-chart menu items: WordSearchChartDetail or
  // WordSearchChartOverview, chosen from the SearchScale setting.
  QString SearchChartCaption;

  // The message table, in fill order. Some texts end in blanks that belong to them.
  QString MsgSamePortUsedTwice, MsgNoDescriptionEntered, MsgNoBitmapLoaded;
  // Keep the closing blanks when filling or showing a message: trimming would run the text
  // together with whatever is joined after it.
  QString MsgPosition1NotMarked, MsgPosition2NotMarked, MsgLatitudesCannotBeTheSame;
  QString MsgLongitudesCannotBeTheSame, MsgThisChartIsNotA, MsgCancelTracking;
  QString MsgWithNonMercatorChartsThree, MsgLoadingBitmapFailed, MsgNoMaximumEntered;
  QString MsgDatabaseNotFoundOrWrong, MsgNoChartDatumSelected, MsgDescriptionMustHaveAValue;
  QString MsgWaypointNotApproachable, MsgNoWaypointsSelected, MsgGridDistanceMutsBeNumeric;
  QString MsgGriddistanceCannotBeZero, MsgTestintervalCannotBeZero, MsgRbufferCannotBeZero;
  QString MsgRtresholdCannotBeZero, MsgSpeedNotNumeric, MsgVariationNotNumeric;
  QString MsgCancelSimulation, MsgCourseMustBeLess360, MsgNoRange;
  QString MsgNoFactor, MsgNoLogIntervalEntered, MsgNoRecordSelected;
  QString MsgAreYouSureYouWant, MsgNoChartSelected, MsgChartDoesNotExist;
  QString MsgBitmapfileExistsOverwrite, MsgProximityWaypointsCannotBeApproachable, MsgLatitudeMustBeNOr;
  QString MsgLongitudeMustBeWOr, MsgLatitudeMustBeLess90, MsgLongitudeMustBeLess180;
  QString MsgLatitudeMustBeLess60, MsgLongitudeMustBeLess60, MsgWrongValuesInLatitudeDetected;
  QString MsgZoneMustBeBetween1, MsgUTMXMustBeNumeric, MsgUTMYMustBeNumeric;
  QString MsgZonedesignatorMustBeBetweenC, MsgCommSettingsNotCorrectPlease, MsgNoChartLoaded;
  QString MsgNoTrackfileSelected, MsgTrackfileDoesNotExist, MsgTrackAlreadyExist;
  QString MsgNoFolderSelected, MsgFolderDoesNotExist, MsgNoRouteSelected;
  QString MsgRouteDoesNotExist, MsgRouteAlreadyExist, MsgEndOfTestfile;
  QString MsgNoWaypoints, MsgTestfileExitsOverwrite, MsgApproaching01M;
  QString MsgApproaching02M, MsgApproaching03M, MsgApproaching04M;
  QString MsgApproaching05M, MsgLoggingNotStarted, MsgNoDataInTrack;
  QString MsgNoEllipsoidsEntered, MsgNoWaypointTypesEntered, MsgNoWaypointGroupsEntered;
  QString MsgDatabaseHasWrongVersion, MsgDateTimeNotCorrect, MsgCannotLoadBSBChart;
  QString MsgNoLogEntryTypeSelected, MsgLogEntryAlreadyExists, MsgIntervalCannotBeZero;
  QString MsgPeriodeCannotBeZero, MsgMinimumHasToBeLess, MsgWrongDateOrTime;
  QString MsgUserUnknownOrPasswordNot, MsgOpeningComPort, MsgDialingTheModem;
  QString MsgNoModemFound, MsgWaitingForConnect, MsgLineBusyTryAgain;
  QString MsgTimedOutWhileCallingTry, MsgConnectingTo, MsgTimedOutWhileWaitingFor;
  QString MsgLostCarrierWhileWaitingFor, MsgReceivingInformation, MsgTimedOutWhileReceivingTry;
  QString MsgLostCarrierWhileReceiving, MsgWaypointAlreadyExists, MsgCommunicationMustBeStartedFirst;
  QString MsgNoModemConnected, MsgMajoraxisMustBeFilled, MsgMinoraxisMustBeFilled;
  QString MsgNoEllipseSelected, MsgZoneAlreadyExists, MsgNameAlreadyExistsPleaseEnter;
  QString MsgTypeAlreadyExists, MsgNoProximityWaypointsSelected, MsgNoRouteSelected2;
  QString MsgNoChartFoundInDatabase, MsgNoChartFoundInFolder, MsgCommunicationMustBeOnTo;
  QString MsgAreYouSureYouWant2, MsgDatabaseAlreadyExistsDoYou, MsgNoInformationFileSelected;
  QString MsgNoChartDirectorySelected, MsgFileIsNotAValid, MsgTelephoneAlreadyExists;
  QString MsgShipAlreadyExists, MsgGroupAlreadyExists, MsgFolderAlreadyExists;
  QString MsgNotAllowedWithBSBCharts, MsgNoWaypointTypeSelected, MsgNoWaypointGroupSelected;
  QString MsgNoGarminFoundOrNot, MsgNoMagellanFound, MsgCopyChartsFrom;
  QString MsgTo, MsgIfTheBitmapIsOn, MsgWarning;
  QString MsgDoesNotExistWouldYou, MsgPleaseCloseAllOpenWindows, MsgChartsUpdatedSucessfully;
  QString MsgCannotExchangeProximity, MsgCannotExchangeWaypoints, MsgCannotReceiveData;
  QString MsgIsNotSuitableForNavigation, MsgPathTooLongMoveThe, MsgDoYouWantToSave;
  QString MsgErrorBadCalibrationInfo, MsgErrorFileCannotBeOpened, MsgError;
  QString MsgDoesNotExistPleaseEnter, MsgNoBSBChartsFound, MsgNoChartsSelected;
  QString MsgDoesNotExistWouldYou2, MsgUnableToCreateDirectory, MsgReferencePoint1Error;
  QString MsgReferencePoint2Error, MsgCalibrationError, MsgLeftTopMarginPointError;
  QString MsgRightBottomMarginPointError, MsgNotFound, MsgIsMissing;
  QString MsgDestinationDirectoryCouldNotBe, MsgPCXTilesAreMissing, MsgCannotCopyFile;
  // A new message needs both a member here and an assignment in the fill routine; with the member
  // alone the program still compiles and shows an empty text.
  QString MsgCannotOpenFile;
};

namespace texts {
// The one record of the texts.
TextTables& Tables();
}  // namespace texts

}  // namespace bw
