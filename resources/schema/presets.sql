-- The presets database PELSAN.mdb of the family: container presets of this program and
-- the logger configurations with their channels.

CREATE TABLE [VELM_V1] (
  [ID]    LONG NOT NULL PRIMARY KEY CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [CKENN] TEXT COLLATE JET,
  [MC]    SINGLE CHECK (typeof([MC]) = 'real' OR typeof([MC]) = 'integer' OR [MC] IS NULL),
  [VC]    SINGLE CHECK (typeof([VC]) = 'real' OR typeof([VC]) = 'integer' OR [VC] IS NULL)
);

CREATE TABLE [VELM_VE1] (
  [IDK]     LONG CHECK ((typeof([IDK]) = 'integer' OR [IDK] IS NULL) AND [IDK] BETWEEN -2147483648 AND 2147483647),
  [AKVK]    TEXT COLLATE JET,
  [ZL]      SHORT CHECK ((typeof([ZL]) = 'integer' OR [ZL] IS NULL) AND [ZL] BETWEEN -32768 AND 32767),
  [DATUM]   TEXT COLLATE JET,
  [UHRZEIT] TEXT COLLATE JET,
  [KENZ1NR] TEXT COLLATE JET,
  [KENZ1KZ] TEXT COLLATE JET,
  [TZS]     TEXT COLLATE JET,
  [TZZ]     TEXT COLLATE JET
);

CREATE TABLE [VELM_VE2] (
  [IDK]      LONG CHECK ((typeof([IDK]) = 'integer' OR [IDK] IS NULL) AND [IDK] BETWEEN -2147483648 AND 2147483647),
  [MNR]      SHORT CHECK ((typeof([MNR]) = 'integer' OR [MNR] IS NULL) AND [MNR] BETWEEN -32768 AND 32767),
  [SPALTE]   TEXT COLLATE JET,
  [POSITION] SHORT CHECK ((typeof([POSITION]) = 'integer' OR [POSITION] IS NULL) AND [POSITION] BETWEEN -32768 AND 32767),
  [PRAEFIX]  TEXT COLLATE JET,
  [SUFFIX]   TEXT COLLATE JET,
  [FAKTOR]   SINGLE CHECK (typeof([FAKTOR]) = 'real' OR typeof([FAKTOR]) = 'integer' OR [FAKTOR] IS NULL),
  [FORMAT]   TEXT COLLATE JET
);
CREATE INDEX [VELM_VE2_IDK_MNR] ON [VELM_VE2] ([IDK], [MNR]);
