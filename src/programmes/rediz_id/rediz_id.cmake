# Rediz Id: its service, the live match with the virtual shots, the tracker panel and the result
# dialogs, the playback and Challenge Set covers over the scoring screen, and the stage-selection
# screen.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  rediz_id/catch_me_overlays.cpp rediz_id/catch_me_overlays.h
  rediz_id/catch_me_certificates.cpp rediz_id/catch_me_certificates.h
  rediz_id/catch_me_programme.cpp rediz_id/catch_me_programme.h
  rediz_id/catch_me_screen_state.cpp rediz_id/catch_me_screen_state.h
  rediz_id/catch_me_service.cpp rediz_id/catch_me_service.h
  rediz_id/catch_me_texts.cpp rediz_id/catch_me_texts.h
)
list(APPEND TARVEX_PROGRAMMES_QML
  rediz_id/qml/CatchMeChallengeSetOverlay.qml
  rediz_id/qml/CatchMePanel.qml
  rediz_id/qml/CatchMePlaybackOverlay.qml
  rediz_id/qml/CatchMeScreen.qml
  rediz_id/qml/CatchMeTracker.qml
)
list(APPEND TARVEX_PROGRAMMES_APART_SERVICES rediz_id/catch_me_service.cpp)
list(APPEND TARVEX_PROGRAMMES_APART_SCREENS rediz_id/catch_me_screen_state.cpp)
list(APPEND TARVEX_PROGRAMMES_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
