# Rozozi Deziv: the duel and its gap bar, its service, programme, report, setup and result screens.
list(APPEND TARVEX_SIMULATIONS_SOURCES
  shadow_match/shadow_match_duel.cpp shadow_match/shadow_match_duel.h
  shadow_match/shadow_match_gap.cpp shadow_match/shadow_match_gap.h
  shadow_match/shadow_match_pdf_generator.cpp shadow_match/shadow_match_pdf_generator.h
  shadow_match/shadow_match_programme.cpp shadow_match/shadow_match_programme.h
  shadow_match/shadow_match_result.cpp shadow_match/shadow_match_result.h
  shadow_match/shadow_match_result_state.cpp shadow_match/shadow_match_result_state.h
  shadow_match/shadow_match_service.cpp shadow_match/shadow_match_service.h
  shadow_match/shadow_match_setup_state.cpp shadow_match/shadow_match_setup_state.h
)
list(APPEND TARVEX_SIMULATIONS_QML
  shadow_match/qml/ShadowMatchDuelPanel.qml
  shadow_match/qml/ShadowMatchGapBar.qml
  shadow_match/qml/ShadowMatchResultScreen.qml
  shadow_match/qml/ShadowMatchSetupScreen.qml
)
list(APPEND TARVEX_SIMULATIONS_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
