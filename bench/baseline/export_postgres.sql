-- The nightly export (Kronos, detailed, CreateExport=Y) written by hand in SQL for PostgreSQL,
-- as the yardstick of bench/run.sh: run with psql in the store's export folder, it writes
-- Deductions.csv and posts the same payments as `zolpayroll E` on a store whose marker is
-- blank. One statement per step, all in one transaction.
\set ON_ERROR_STOP on
BEGIN;

-- Every deduction in order of finding: sales by SALEID, then tenders 1 to 5 of a sale. A
-- payment on account gives one (its line 1, negated); a charge sale one per account tender.
CREATE TEMP TABLE found ON COMMIT DROP AS
WITH sale AS (
  SELECT s.*, n.ARCode AS code, rtrim(n.ARCode) AS trimmedCode, trim(substr(n.BUSINESS, 1, 9)) AS employee,
         trim(s.Description) AS kind,
         substr(s.SaleDate, 5, 2) || '/' || substr(s.SaleDate, 7, 2) || '/' || substr(s.SaleDate, 1, 4) || ' ' ||
           CASE WHEN s.time >= 1 AND s.time / 100 <= 23 AND s.time % 100 <= 59
                THEN lpad((s.time / 100)::text, 2, '0') || ':' || lpad((s.time % 100)::text, 2, '0') ELSE '' END AS dateTime
  FROM SALESHEAD1 s JOIN Names n ON n.ARCode = s.ARCode
  WHERE s.Invoice > '' AND s.Status = ' ' AND ltrim(s.ARCode) > ' ' AND n.MAIL = 'E '
),
charge AS (
  SELECT * FROM sale WHERE NOT (kind = 'ROA' AND TotalSale <> 0)
    AND Tenders >= 1 AND kind <> 'ROAL' AND strpos(kind, 'Layaway') = 0
)
SELECT sale.SALEID, 1 AS tender, code, trimmedCode, employee, dateTime, -round(i.LineTotal * 100)::bigint AS cents
  FROM sale JOIN SALESITEM1 i ON i.SaleID = sale.SALEID AND i.LineNum = 1
  WHERE kind = 'ROA' AND TotalSale <> 0 AND upper(trim(i.Description)) <> 'PAYROLL ADJ'
UNION ALL SELECT SALEID, 1, code, trimmedCode, employee, dateTime, round(TendAmount1 * 100)::bigint
  FROM charge WHERE Tenders >= 1 AND TendType1 = 0 AND TendAmount1 <> 0
UNION ALL SELECT SALEID, 2, code, trimmedCode, employee, dateTime, round(TendAmount2 * 100)::bigint
  FROM charge WHERE Tenders >= 2 AND TendType2 = 0 AND TendAmount2 <> 0
UNION ALL SELECT SALEID, 3, code, trimmedCode, employee, dateTime, round(TendAmount3 * 100)::bigint
  FROM charge WHERE Tenders >= 3 AND TendType3 = 0 AND TendAmount3 <> 0
UNION ALL SELECT SALEID, 4, code, trimmedCode, employee, dateTime, round(TendAmount4 * 100)::bigint
  FROM charge WHERE Tenders >= 4 AND TendType4 = 0 AND TendAmount4 <> 0
UNION ALL SELECT SALEID, 5, code, trimmedCode, employee, dateTime, round(TendAmount5 * 100)::bigint
  FROM charge WHERE Tenders >= 5 AND TendType5 = 0 AND TendAmount5 <> 0;

-- The export order: by the leading number of the account code, equal numbers in reverse
-- order of finding. An employee group is a run of one account code in that order.
CREATE TEMP TABLE sorted ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY coalesce(substring(trimmedCode FROM '^[0-9]+')::numeric, 0), SALEID DESC, tender DESC) AS pos, *
FROM found;
CREATE TEMP TABLE grouped ON COMMIT DROP AS
SELECT grp, min(code) AS code, sum(cents) AS cents FROM (
  SELECT pos, code, cents, sum(brk) OVER (ORDER BY pos) AS grp FROM (
    SELECT pos, code, cents,
           CASE WHEN trimmedCode IS NOT DISTINCT FROM lag(trimmedCode) OVER (ORDER BY pos) THEN 0 ELSE 1 END AS brk
    FROM sorted) marked) numbered
GROUP BY grp;

\pset format unaligned
\pset tuples_only on
\o Deductions.csv
SELECT employee || ',' || dateTime || ',' || CASE WHEN cents < 0 THEN '-' ELSE '' END
       || (abs(cents) / 100) || '.' || lpad((abs(cents) % 100)::text, 2, '0') || E'\r'
FROM sorted ORDER BY pos;
\o

-- One payment sale per group, numbered on from the last sale; its item lines carry no invoice.
CREATE TEMP TABLE payment ON COMMIT DROP AS
SELECT g.grp, g.code, g.cents, last.SALEID + g.grp AS saleId,
       lpad((last.Invoice::bigint + g.grp)::text, 7, '0') AS invoice,
       to_char(now(), 'YYYYMMDD') AS saleDate, to_char(now(), 'HH24MI')::smallint AS saleTime,
       (SELECT StoreNumber FROM COMMON LIMIT 1) AS store
FROM grouped g, (SELECT SALEID, Invoice FROM SALESHEAD1 ORDER BY SALEID DESC LIMIT 1) last;

INSERT INTO SALESHEAD1
SELECT saleId, saleDate, saleTime, '', invoice, store, 0, code, 0, 0, 'Y', ' ', 0, 0, 0,
       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       0, 0, '', '', 0, 0, '', '', 0, 0, '', '', 0, 0, '', '', 0, 0, '', '',
       'N', 0, 'Payroll Deducti', 'PAYROL', '', 0, ' ', ' ', ' ', ' ', ' '
FROM payment ORDER BY grp;

INSERT INTO SALESITEM1
SELECT saleId, store, '', line.n, '', line.invUid, '', '', 0, 1, 0,
       line.sign * cents / 100.0, line.sign * cents / 100.0, line.sign * cents / 100.0, 'N', 0, 0, 0,
       'Payroll Deduction', ' ', 0, 0, 0, 0, 'Y', ' ', saleDate, 0, '  ', '', line.sl, '', 0
FROM payment, (VALUES (1, 2, 1, '~ROA'), (2, 5, -1, '~PAYROL')) AS line (n, invUid, sign, sl)
ORDER BY grp, line.n;

UPDATE Names SET BALANCE = Names.BALANCE - t.cents / 100.0, POLL = 'Y'
FROM (SELECT code, sum(cents) AS cents FROM grouped GROUP BY code) t
WHERE Names.ARCode = t.code;

COMMIT;
