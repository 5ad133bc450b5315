-- The template of the grid dialogs' working database (result filter, missing parameters).
-- The build makes "database.db" beside the add-in library from this file.
CREATE TABLE tblRecordTable (
  id INTEGER,
  colFacilityNo TEXT, colFacilityName TEXT,
  colObjectDBNo TEXT, colObjectNo TEXT, colObjectName TEXT, colObjectTypeStr TEXT,
  colObjectType INTEGER, colParameterType INTEGER,
  colParameter TEXT,
  colValue TEXT
);
CREATE TABLE tblCharakteristic (k_ID INTEGER PRIMARY KEY, ColCharakteristic TEXT);
CREATE TABLE tblRCD_Kind (k_ID INTEGER PRIMARY KEY, ColRCD_Kind TEXT);
CREATE TABLE tblRCD_Type (k_ID INTEGER PRIMARY KEY, ColRCD_Type TEXT);
CREATE TABLE tblRCDNominalcurrent (k_ID INTEGER PRIMARY KEY, ColRCDNominalcurrent TEXT);
CREATE TABLE tblResults (
  k_id INTEGER PRIMARY KEY,
  colDoImport BOOLEAN,
  colDate TEXT, colGroupNo TEXT, colParentDsg TEXT, colParentNo TEXT,
  colResultDsg TEXT, colResultValue TEXT, colUnit TEXT,
  colNumber INTEGER
);
INSERT INTO tblRCDNominalcurrent (k_ID, ColRCDNominalcurrent) VALUES
  (1, '6A'), (2, '10A'), (3, '13A'), (4, '16A'), (5, '20A'), (6, '25A'), (7, '32A'), (8, '40A'),
  (9, '63A'), (10, '80A'), (11, '100A'), (12, '125A');
