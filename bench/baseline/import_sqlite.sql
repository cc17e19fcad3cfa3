-- The nightly employee import written by hand in SQL, as the yardstick of bench/run.sh: run
-- with the sqlite3 shell in the store's export folder, it reads qcemps.csv (lines of the form
-- number,"Last, First",limit) and changes the accounts as `zolpayroll I` does, in one
-- transaction.
.bail on
PRAGMA temp_store = MEMORY;
BEGIN IMMEDIATE;

CREATE TEMP TABLE line (number TEXT, name TEXT, creditLimit TEXT);
.import --csv qcemps.csv line
-- Numbers compare as the accounts' blank-padded CHAR columns do.
CREATE TEMP TABLE employee (seq INTEGER, number TEXT COLLATE RTRIM, lastName TEXT, firstName TEXT, creditLimit REAL);
INSERT INTO employee
SELECT rowid, number,
       printf('%-15.15s', substr(name, 1, instr(name, ',') - 1)) AS lastName,
       printf('%-15.15s', ltrim(substr(name, instr(name, ',') + 1), ' ')) AS firstName,
       CAST(creditLimit AS REAL) AS creditLimit
FROM line;
CREATE INDEX temp.employee_number ON employee (number);

-- Known employees: names and limit refreshed, a leaver's mark taken back.
UPDATE Names SET LASTNAME = e.lastName, FIRSTNAME = e.firstName, "LIMIT" = e.creditLimit, MAIL = 'E ', DELETEFLAG = ' '
FROM employee e
WHERE Names.BUSINESS = e.number AND Names.MAIL = 'E ';

-- New employees: an account under their number, numbered on from the last account in file order.
INSERT INTO Names
SELECT (SELECT max(NameID) FROM Names) + row_number() OVER (ORDER BY seq), printf('%-15s', substr(number, -15)),
       printf('%-40s', number), lastName, printf('%10s', ''), 'E ', firstName, printf('%40s', ''), printf('%20s', ''),
       printf('%3s', ''), printf('%14s', ''), printf('%14s', ''), 0, 0, printf('%8s', ''), 0, ' ', creditLimit, ' ',
       printf('%8s', ''), printf('%8s', ''), printf('%6s', ''), printf('%8s', ''), ' ', ' ', 0, 0, printf('%12s', ''),
       ' ', 0, 0, printf('%12s', ''), printf('%8s', ''), ' ', ' ', 0, 0, printf('%30s', ''), printf('%40s', ''),
       printf('%5s', ''), 0, printf('%6s', ''), printf('%6s', ''), printf('%8s', ''), printf('%14s', ''),
       printf('%20s', ''), 0, ' ', ' ', printf('%8s', ''), printf('%8s', ''), printf('%12s', '')
FROM employee e
WHERE NOT EXISTS (SELECT 1 FROM Names n WHERE n.BUSINESS = e.number AND n.MAIL = 'E ');

-- Leavers: employee accounts not in the file are marked deleted; their limit becomes 0 unless
-- their number sorts after the file's last one.
UPDATE Names SET DELETEFLAG = 'D',
       "LIMIT" = CASE WHEN BUSINESS < (SELECT max(printf('%-40s', number)) FROM employee) THEN 0 ELSE "LIMIT" END
WHERE MAIL = 'E ' AND DELETEFLAG <> 'D' AND NOT EXISTS (SELECT 1 FROM employee e WHERE Names.BUSINESS = e.number);

COMMIT;
