#!/usr/bin/env bash
# Regenerates the seed corpus of the register database harness
# (tests/fuzz/atlas/atlas_register/seed) with the sqlite3 tool: a small register with
# substitutions, one with a broken UTF-8 row and odd values, and a file without the tables.
#   tools/fuzzseeds/register-seeds.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/fuzz/atlas/atlas_register/seed
mkdir -p "$out"
rm -f "$out"/*.db
schema="PRAGMA page_size=512;
CREATE TABLE VeltmarDigital1Register (id INTEGER PRIMARY KEY, anzeigename TEXT, registerid TEXT,
  signaturenCode INTEGER, sucheingabe TEXT, sucheingabe_phon TEXT, polygon TEXT);
CREATE TABLE pre_map (pre_map_in TEXT, pre_map_out TEXT);"
sqlite3 "$out/small.db" "$schema
INSERT INTO VeltmarDigital1Register VALUES
  (1, 'München', '900100_020_01_01', 3, 'MUNCHEN', 'MUENCHN', '10,10 34,10 34,34 10,34'),
  (2, 'Mainz', '900100_020_01_01', 2, 'MAINZ', 'MEINZ', '5,5 29,29'),
  (3, 'Garching bei München', '900100_020_01_01', 1, 'GARCHING BEI MUNCHEN', 'KARKINK BEI MUENCHN', ''),
  (4, 'Berlin', '900100_010_01_01', 3, 'BERLIN', 'BERLIN', '100,200 124,224');
INSERT INTO pre_map VALUES ('ST.', 'SANKT'), ('BAD ', '');"
sqlite3 "$out/odd.db" "$schema
INSERT INTO VeltmarDigital1Register VALUES
  (1, CAST(X'4DFC6E6368656E' AS TEXT), '900100_020_01_01', 'x', CAST(X'4DFC4E' AS TEXT), NULL, 'a,b c'),
  (2, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 'Mü''nchen %_', '', -1, 'MU''NCHEN %_', '', '1e308,-1e308');
INSERT INTO pre_map VALUES (NULL, 'X'), ('M', NULL);"
sqlite3 "$out/notables.db" "PRAGMA page_size=512; CREATE TABLE other (a TEXT); INSERT INTO other VALUES ('x');"
ls -l "$out"
