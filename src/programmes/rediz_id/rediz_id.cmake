# Rediz Id: its service.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  rediz_id/catch_me_service.cpp rediz_id/catch_me_service.h
)
list(APPEND TARVEX_PROGRAMMES_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
