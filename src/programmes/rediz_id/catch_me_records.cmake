# Rediz Id's records (its ladder, progress, attempts and shot results), built into the data
# library beside the stores that keep them, and the function that adds its tables to the programme
# tables.
list(APPEND TARVEX_DATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/catch_me_records.cpp ${CMAKE_CURRENT_LIST_DIR}/catch_me_records.h
)
list(APPEND TARVEX_PROGRAMME_TABLE_ADDERS addCatchMeTables)
