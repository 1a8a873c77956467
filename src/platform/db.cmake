# Connection, recordset and transaction over SQLite.
set(_db ${CMAKE_CURRENT_SOURCE_DIR})
velm_library_from(velm_platform_db
  "${_db}/ColumnInfo.cpp;${_db}/ColumnInfo.h;${_db}/Connection.cpp;${_db}/Connection.h;${_db}/ConnectionCore.cpp;${_db}/ConnectionCore.h;${_db}/DatabaseBuilder.cpp;${_db}/DatabaseBuilder.h;${_db}/JetCollation.cpp;${_db}/JetCollation.h;${_db}/Recordset.cpp;${_db}/Recordset.h;${_db}/Transaction.cpp;${_db}/Transaction.h"
  velm_platform_core SQLite::SQLite3)
