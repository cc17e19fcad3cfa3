-- The nightly export (Kronos, detailed, CreateExport=Y) written by hand in SQL, as the yardstick
-- of bench/run.sh: run with the sqlite3 shell in the store's export folder, it writes
-- Deductions.csv and posts the same payments as `zolpayroll E` on a store whose marker is blank.
-- One statement per step, all in one transaction.
.bail on
PRAGMA temp_store = MEMORY;
BEGIN IMMEDIATE;

-- Every deduction in order of finding: sales by SALEID, then tenders 1 to 5 of a sale. A
-- payment on account gives one (its line 1, negated); a charge sale one per account tender.
CREATE TEMP TABLE found AS
WITH sale AS (
  SELECT s.*, n.ARCode AS code, trim(n.ARCode) AS trimmedCode, trim(substr(n.BUSINESS, 1, 9)) AS employee,
         trim(s.Description) AS kind,
         substr(s.SaleDate, 5, 2) || '/' || substr(s.SaleDate, 7, 2) || '/' || substr(s.SaleDate, 1, 4) || ' ' ||
           CASE WHEN s.time >= 1 AND s.time / 100 <= 23 AND s.time % 100 <= 59
                THEN printf('%02d:%02d', s.time / 100, s.time % 100) ELSE '' END AS dateTime
  FROM SALESHEAD1 s JOIN Names n ON n.ARCode = s.ARCode
  WHERE s.Invoice > '' AND s.Status = ' ' AND ltrim(s.ARCode) > ' ' AND n.MAIL = 'E '
),
charge AS (
  SELECT * FROM sale WHERE NOT (kind = 'ROA' AND TotalSale <> 0)
    AND Tenders >= 1 AND kind <> 'ROAL' AND instr(kind, 'Layaway') = 0
)
SELECT sale.SALEID, 1 AS tender, code, trimmedCode, employee, dateTime, -CAST(round(i.LineTotal * 100) AS INTEGER) AS cents
  FROM sale JOIN SALESITEM1 i ON i.SaleID = sale.SALEID AND i.LineNum = 1
  WHERE kind = 'ROA' AND TotalSale <> 0 AND upper(trim(i.Description)) <> 'PAYROLL ADJ'
UNION ALL SELECT SALEID, 1, code, trimmedCode, employee, dateTime, CAST(round(TendAmount1 * 100) AS INTEGER)
  FROM charge WHERE Tenders >= 1 AND TendType1 = 0 AND TendAmount1 <> 0
UNION ALL SELECT SALEID, 2, code, trimmedCode, employee, dateTime, CAST(round(TendAmount2 * 100) AS INTEGER)
  FROM charge WHERE Tenders >= 2 AND TendType2 = 0 AND TendAmount2 <> 0
UNION ALL SELECT SALEID, 3, code, trimmedCode, employee, dateTime, CAST(round(TendAmount3 * 100) AS INTEGER)
  FROM charge WHERE Tenders >= 3 AND TendType3 = 0 AND TendAmount3 <> 0
UNION ALL SELECT SALEID, 4, code, trimmedCode, employee, dateTime, CAST(round(TendAmount4 * 100) AS INTEGER)
  FROM charge WHERE Tenders >= 4 AND TendType4 = 0 AND TendAmount4 <> 0
UNION ALL SELECT SALEID, 5, code, trimmedCode, employee, dateTime, CAST(round(TendAmount5 * 100) AS INTEGER)
  FROM charge WHERE Tenders >= 5 AND TendType5 = 0 AND TendAmount5 <> 0;

-- The export order: by the leading number of the account code, equal numbers in reverse
-- order of finding. An employee group is a run of one account code in that order.
CREATE TEMP TABLE sorted AS
SELECT row_number() OVER (ORDER BY CAST(trimmedCode AS INTEGER), SALEID DESC, tender DESC) AS pos, *
FROM found;
CREATE TEMP TABLE grouped AS
SELECT grp, code, sum(cents) AS cents FROM (
  SELECT pos, code, cents, sum(brk) OVER (ORDER BY pos) AS grp FROM (
    SELECT pos, code, cents, CASE WHEN trimmedCode IS lag(trimmedCode) OVER (ORDER BY pos) THEN 0 ELSE 1 END AS brk
    FROM sorted))
GROUP BY grp;

.mode list
.separator "" "\r\n"
.output Deductions.csv
SELECT employee || ',' || dateTime || ',' || CASE WHEN cents < 0 THEN '-' ELSE '' END
       || (abs(cents) / 100) || '.' || printf('%02d', abs(cents) % 100)
FROM sorted ORDER BY pos;
.output stdout

-- One payment sale per group, numbered on from the last sale; its item lines carry no invoice.
CREATE TEMP TABLE payment AS
SELECT g.grp, g.code, g.cents, last.SALEID + g.grp AS saleId,
       printf('%07d', CAST(last.Invoice AS INTEGER) + g.grp) AS invoice,
       strftime('%Y%m%d', 'now', 'localtime') AS saleDate, CAST(strftime('%H%M', 'now', 'localtime') AS INTEGER) AS saleTime,
       (SELECT StoreNumber FROM COMMON LIMIT 1) AS store
FROM grouped g, (SELECT SALEID, Invoice FROM SALESHEAD1 ORDER BY SALEID DESC LIMIT 1) last;

INSERT INTO SALESHEAD1
SELECT saleId, saleDate, saleTime, printf('%8s', ''), invoice, store, 0, printf('%-15s', code), 0, 0, 'Y', ' ', 0, 0, 0,
       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       0, 0, printf('%25s', ''), printf('%15s', ''), 0, 0, printf('%25s', ''), printf('%15s', ''),
       0, 0, printf('%25s', ''), printf('%15s', ''), 0, 0, printf('%25s', ''), printf('%15s', ''),
       0, 0, printf('%25s', ''), printf('%15s', ''),
       'N', 0, 'Payroll Deducti', printf('%-15s', 'PAYROL'), printf('%10s', ''), 0, ' ', ' ', ' ', ' ', ' '
FROM payment ORDER BY grp;

INSERT INTO SALESITEM1
SELECT saleId, store, printf('%7s', ''), line.n, printf('%8s', ''), line.invUid, printf('%11s', ''), printf('%15s', ''), 0, 1, 0,
       line.sign * cents / 100.0, line.sign * cents / 100.0, line.sign * cents / 100.0, 'N', 0, 0, 0,
       printf('%-30s', 'Payroll Deduction'), ' ', 0, 0, 0, 0, 'Y', ' ', saleDate, 0, '  ', printf('%20s', ''),
       printf('%-8s', line.sl), printf('%12s', ''), 0
FROM payment, (SELECT 1 AS n, 2 AS invUid, 1 AS sign, '~ROA' AS sl UNION ALL SELECT 2, 5, -1, '~PAYROL') line
ORDER BY grp, line.n;

UPDATE Names SET BALANCE = (CAST(round(Names.BALANCE * 100) AS INTEGER) - t.cents) / 100.0, POLL = 'Y'
FROM (SELECT code, sum(cents) AS cents FROM grouped GROUP BY code) t
WHERE Names.ARCode = t.code;

COMMIT;
