-- The database file "chimewick.mdb": the settings row and the alarm rows.
-- Declared types tell the engine layer each field's kind:
--   YESNO         a flag, stored as -1 (true) or 0 (false)
--   SMALLINT      a 16-bit signed integer
--   INTEGER       a 32-bit signed integer (the keys, numbered on insert)
--   TEXT(n)       a text of at most n characters
--   DATETIME      a date, a time of day, or both

CREATE TABLE tblprogramsetting (
  lngprogramsettingid INTEGER PRIMARY KEY AUTOINCREMENT,
  booAlarmPopupForm YESNO DEFAULT 0,
  booSound YESNO DEFAULT -1,
  booTimeRow YESNO DEFAULT 0,
  booMinimizeToTray YESNO DEFAULT -1,
  intSoundAlarmTimes SMALLINT DEFAULT 1,
  intColorPick SMALLINT DEFAULT 0,
  booDonotAskAnyMore YESNO DEFAULT 0,
  strVersion TEXT(10) DEFAULT '1.00',
  strCustomColours01 TEXT(15) DEFAULT '0',
  strCustomColours02 TEXT(15) DEFAULT '16777215',
  strCustomColours03 TEXT(15) DEFAULT '16777215',
  strCustomColours04 TEXT(15) DEFAULT '65280',
  strCustomColours05 TEXT(15) DEFAULT '65535',
  strCustomColours06 TEXT(15) DEFAULT '255',
  strCustomColours07 TEXT(15) DEFAULT '8454016',
  strCustomColours08 TEXT(15) DEFAULT '0',
  strCustomColours09 TEXT(15) DEFAULT '0',
  strCustomColours10 TEXT(15) DEFAULT '0',
  intRemaingLowerMinutes SMALLINT DEFAULT 0,
  intRemaingHigherMinutes SMALLINT DEFAULT 0,
  strprogramname TEXT(50) DEFAULT 'Alarm Clock'
);

CREATE TABLE tblchimewick (
  lngchimewickid INTEGER PRIMARY KEY AUTOINCREMENT,
  strSecondsCountDown TEXT(20),
  strWAVEFileNamePath TEXT(220),
  strURL TEXT(220),
  dtchimewickhhnn DATETIME,
  strchimewick TEXT(255),
  dtchimewickmmmddyyyy DATETIME,
  strRepeatTheTimeDDHHMM TEXT(8),
  booRepeat YESNO DEFAULT 0
);

-- The one settings row: the same values the readers assume without a row
-- (sound on, minimising to the tray allowed, other flags off, one play,
-- the regular scheme), and custom colours equal to the regular scheme's.
INSERT INTO tblprogramsetting (booAlarmPopupForm, booSound, booTimeRow, booMinimizeToTray,
  intSoundAlarmTimes, intColorPick, booDonotAskAnyMore, strVersion, strprogramname)
VALUES (0, -1, 0, -1, 1, 0, 0, '1.00', 'Alarm Clock');
