# The database files of an installation and the scripts each is made of (in order).
# The scripts are written by tools/samples/generate.py and committed.
tarvik_database(remvid.db dokumenty.sql records.sql documents.sql records_sample.sql)
tarvik_database(rolnik.db dokumenty.sql records.sql documents.sql records_sample.sql)
tarvik_database(przetargi.db dokumenty.sql records.sql tenders.sql records_sample.sql)
tarvik_database(ulvex.db ulvex.sql)
tarvik_database(deklaracje.db dokumenty.sql declarations.sql)
tarvik_database(auta.db auta.sql)
