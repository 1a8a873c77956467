-- The empty project database VELM.mdb: records, tests, evaluation flags, results,
-- the multiple-evaluation comment and the chart frames.
--
-- Types (read back by the program by their declared name): BIT Boolean (stored 1/0),
-- SHORT 16-bit, LONG 32-bit, SINGLE and DOUBLE numbers, DATETIME days from 1899-12-30,
-- TEXT and LONGTEXT texts. Every text column compares and sorts with the collation JET
-- (case-insensitive, Unicode-aware). The checks keep texts out of numeric columns and
-- whole numbers within their width, whatever writes them.

CREATE TABLE [E1] (
  [ID]  LONG NOT NULL PRIMARY KEY CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [KEN] TEXT COLLATE JET,
  [KOM] LONGTEXT COLLATE JET,
  [AKT] BIT NOT NULL DEFAULT 0 CHECK ([AKT] = 0 OR [AKT] = 1)
);

CREATE TABLE [E2] (
  [ID]    LONG NOT NULL CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [VNR]   SHORT CHECK ((typeof([VNR]) = 'integer' OR [VNR] IS NULL) AND [VNR] BETWEEN -32768 AND 32767),
  [CKENN] TEXT COLLATE JET,
  [MC]    SINGLE CHECK (typeof([MC]) = 'real' OR typeof([MC]) = 'integer' OR [MC] IS NULL),
  [M3]    SINGLE CHECK (typeof([M3]) = 'real' OR typeof([M3]) = 'integer' OR [M3] IS NULL),
  [T1]    SINGLE CHECK (typeof([T1]) = 'real' OR typeof([T1]) = 'integer' OR [T1] IS NULL),
  [MW]    SINGLE CHECK (typeof([MW]) = 'real' OR typeof([MW]) = 'integer' OR [MW] IS NULL),
  [VC]    SINGLE CHECK (typeof([VC]) = 'real' OR typeof([VC]) = 'integer' OR [VC] IS NULL),
  [M2]    SINGLE CHECK (typeof([M2]) = 'real' OR typeof([M2]) = 'integer' OR [M2] IS NULL),
  [M1]    SINGLE CHECK (typeof([M1]) = 'real' OR typeof([M1]) = 'integer' OR [M1] IS NULL),
  [T2]    SINGLE CHECK (typeof([T2]) = 'real' OR typeof([T2]) = 'integer' OR [T2] IS NULL)
);
-- One row per record and test number, so that rows of two tests are never mixed.
CREATE UNIQUE INDEX [E2_ID_VNR] ON [E2] ([ID], [VNR]);

CREATE TABLE [A1] (
  [ID]    LONG NOT NULL PRIMARY KEY CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [BONEU] BIT NOT NULL DEFAULT 0 CHECK ([BONEU] = 0 OR [BONEU] = 1)
);

CREATE TABLE [A2] (
  [ID]  LONG NOT NULL CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [VNR] SHORT CHECK ((typeof([VNR]) = 'integer' OR [VNR] IS NULL) AND [VNR] BETWEEN -32768 AND 32767),
  [MS]  SINGLE CHECK (typeof([MS]) = 'real' OR typeof([MS]) = 'integer' OR [MS] IS NULL),
  [MW]  SINGLE CHECK (typeof([MW]) = 'real' OR typeof([MW]) = 'integer' OR [MW] IS NULL),
  [VW]  SINGLE CHECK (typeof([VW]) = 'real' OR typeof([VW]) = 'integer' OR [VW] IS NULL),
  [VS]  SINGLE CHECK (typeof([VS]) = 'real' OR typeof([VS]) = 'integer' OR [VS] IS NULL),
  [RHS] SINGLE CHECK (typeof([RHS]) = 'real' OR typeof([RHS]) = 'integer' OR [RHS] IS NULL)
);
-- One result row per record and test number.
CREATE UNIQUE INDEX [A2_ID_VNR] ON [A2] ([ID], [VNR]);

CREATE TABLE [M1] (
  [IDM] SHORT NOT NULL PRIMARY KEY CHECK (typeof([IDM]) = 'integer' AND [IDM] BETWEEN -32768 AND 32767),
  [KOM] LONGTEXT COLLATE JET
);

CREATE TABLE [G0] (
  [ID]       LONG NOT NULL CHECK (typeof([ID]) = 'integer' AND [ID] BETWEEN -2147483648 AND 2147483647),
  [IDOBJEKT] SHORT CHECK ((typeof([IDOBJEKT]) = 'integer' OR [IDOBJEKT] IS NULL) AND [IDOBJEKT] BETWEEN -32768 AND 32767),
  [OX]   SHORT CHECK ((typeof([OX]) = 'integer' OR [OX] IS NULL) AND [OX] BETWEEN -32768 AND 32767),
  [OY]   SHORT CHECK ((typeof([OY]) = 'integer' OR [OY] IS NULL) AND [OY] BETWEEN -32768 AND 32767),
  [RL]   SINGLE CHECK (typeof([RL]) = 'real' OR typeof([RL]) = 'integer' OR [RL] IS NULL),
  [RR]   SINGLE CHECK (typeof([RR]) = 'real' OR typeof([RR]) = 'integer' OR [RR] IS NULL),
  [RO]   SINGLE CHECK (typeof([RO]) = 'real' OR typeof([RO]) = 'integer' OR [RO] IS NULL),
  [RU]   SINGLE CHECK (typeof([RU]) = 'real' OR typeof([RU]) = 'integer' OR [RU] IS NULL),
  [XMIN] SINGLE CHECK (typeof([XMIN]) = 'real' OR typeof([XMIN]) = 'integer' OR [XMIN] IS NULL),
  [XMAX] SINGLE CHECK (typeof([XMAX]) = 'real' OR typeof([XMAX]) = 'integer' OR [XMAX] IS NULL),
  [YMIN] SINGLE CHECK (typeof([YMIN]) = 'real' OR typeof([YMIN]) = 'integer' OR [YMIN] IS NULL),
  [YMAX] SINGLE CHECK (typeof([YMAX]) = 'real' OR typeof([YMAX]) = 'integer' OR [YMAX] IS NULL),
  [MX]   SINGLE CHECK (typeof([MX]) = 'real' OR typeof([MX]) = 'integer' OR [MX] IS NULL),
  [MY]   SINGLE CHECK (typeof([MY]) = 'real' OR typeof([MY]) = 'integer' OR [MY] IS NULL),
  [MYMX] SINGLE CHECK (typeof([MYMX]) = 'real' OR typeof([MYMX]) = 'integer' OR [MYMX] IS NULL),
  [MSP]  SINGLE CHECK (typeof([MSP]) = 'real' OR typeof([MSP]) = 'integer' OR [MSP] IS NULL)
);
CREATE INDEX [G0_ID_IDOBJEKT] ON [G0] ([ID], [IDOBJEKT]);
