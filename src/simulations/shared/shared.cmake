# What the four simulations share: the recorded competitions, their readers and data service, the
# match preset, the ranking, the shooter's totals, the report frame, the setup and result screens'
# common parts and the registration of a simulation's two screens.
list(APPEND TARVEX_SIMULATIONS_SOURCES
  shared/choice_setup_state.cpp shared/choice_setup_state.h
  shared/competition_data.cpp shared/competition_data.h
  shared/competition_data_service.cpp shared/competition_data_service.h
  shared/log_category.cpp shared/log_category.h
  shared/qualification_list_report.cpp shared/qualification_list_report.h
  shared/ranking.cpp shared/ranking.h
  shared/ranking_programme.cpp shared/ranking_programme.h
  shared/ranking_result_state.cpp shared/ranking_result_state.h
  shared/score_text.cpp shared/score_text.h
  shared/simulation_match.cpp shared/simulation_match.h
  shared/simulation_palette.h
  shared/simulation_report_frame.cpp shared/simulation_report_frame.h
  shared/simulation_result_state.cpp shared/simulation_result_state.h
  shared/simulation_rows_model.cpp shared/simulation_rows_model.h
  shared/simulation_screens.h
  shared/simulation_setup_state.cpp shared/simulation_setup_state.h
)
list(APPEND TARVEX_SIMULATIONS_QML
  shared/qml/RankingResultView.qml
  shared/qml/ChoiceSetupView.qml
)
list(APPEND TARVEX_SIMULATIONS_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
