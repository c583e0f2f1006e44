CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO entries VALUES('isRunMoreThanOnce', 1), ('spVideoBtnadd[1][1]', 2);
