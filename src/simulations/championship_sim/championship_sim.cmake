# Vozuzaveduve Voz: its service, programme, report, setup and result screens.
list(APPEND TARVEX_SIMULATIONS_SOURCES
  championship_sim/championship_pdf_generator.cpp championship_sim/championship_pdf_generator.h
  championship_sim/championship_result_state.cpp championship_sim/championship_result_state.h
  championship_sim/championship_sim_programme.cpp championship_sim/championship_sim_programme.h
  championship_sim/championship_sim_service.cpp championship_sim/championship_sim_service.h
  championship_sim/championship_sim_setup_state.cpp championship_sim/championship_sim_setup_state.h
)
list(APPEND TARVEX_SIMULATIONS_QML
  championship_sim/qml/ChampionshipResultScreen.qml
  championship_sim/qml/ChampionshipSimScreen.qml
)
list(APPEND TARVEX_SIMULATIONS_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
