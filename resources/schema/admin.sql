-- The administration database ZADRIK.mdb of the family: the launcher's hand-off table,
-- one row per user (several rows of one user are allowed; the first one counts).

CREATE TABLE [ADMIN] (
  [BENUTZER]     TEXT COLLATE JET,
  [PROJEKTSPFAD] TEXT COLLATE JET,
  [PROJEKT]      TEXT COLLATE JET,
  [BEARBEITER]   TEXT COLLATE JET,
  [PROG]         TEXT COLLATE JET
);
