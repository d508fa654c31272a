# Zuda Ra: its service, programme, report, setup and result screens.
list(APPEND TARVEX_SIMULATIONS_SOURCES
  rank_me/rank_me_pdf_generator.cpp rank_me/rank_me_pdf_generator.h
  rank_me/rank_me_programme.cpp rank_me/rank_me_programme.h
  rank_me/rank_me_result_state.cpp rank_me/rank_me_result_state.h
  rank_me/rank_me_service.cpp rank_me/rank_me_service.h
  rank_me/rank_me_setup_state.cpp rank_me/rank_me_setup_state.h
)
list(APPEND TARVEX_SIMULATIONS_QML
  rank_me/qml/RankMeResultScreen.qml
  rank_me/qml/RankMeSetupScreen.qml
)
list(APPEND TARVEX_SIMULATIONS_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
