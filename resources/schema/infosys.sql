-- The information-system database TALWIX.mdb of the family: one information-system record
-- is one row in each of E0, E1 and E2, joined by ID. DATUM holds the export date as the
-- text "dd.mm.yy".

CREATE TABLE [E0] (
  [ID]         LONG NOT NULL PRIMARY KEY CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [PROJ]       TEXT COLLATE JET,
  [QART]       SHORT CHECK ((typeof([QART]) = 'integer' OR [QART] IS NULL) AND [QART] BETWEEN -32768 AND 32767),
  [QUELLE]     TEXT COLLATE JET,
  [BEARBEITER] TEXT COLLATE JET,
  [DATUM]      TEXT COLLATE JET
);

CREATE TABLE [E1] (
  [ID]  LONG NOT NULL PRIMARY KEY CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [KEN] TEXT COLLATE JET,
  [KOM] LONGTEXT COLLATE JET
);

CREATE TABLE [E2] (
  [ID]  LONG NOT NULL CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [RHS] SINGLE CHECK (typeof([RHS]) = 'real' OR typeof([RHS]) = 'integer' OR [RHS] IS NULL)
);
CREATE INDEX [E2_ID] ON [E2] ([ID]);
