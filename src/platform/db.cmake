# Connection, recordset and transaction over SQLite.
velm_library_from(velm_platform_db "" velm_platform_core SQLite::SQLite3)
