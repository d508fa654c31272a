# The TX Trainer: its service, the scoring header's badge and the result dialogs.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  tx_trainer/tx_trainer_badge_state.cpp tx_trainer/tx_trainer_badge_state.h
  tx_trainer/tx_trainer_certificates.cpp tx_trainer/tx_trainer_certificates.h
  tx_trainer/tx_trainer_programme.cpp tx_trainer/tx_trainer_programme.h
  tx_trainer/tx_trainer_result_dialog_state.cpp tx_trainer/tx_trainer_result_dialog_state.h
  tx_trainer/tx_trainer_result_texts.cpp tx_trainer/tx_trainer_result_texts.h
  tx_trainer/tx_trainer_screen_state.cpp tx_trainer/tx_trainer_screen_state.h
  tx_trainer/tx_trainer_screen_texts.cpp tx_trainer/tx_trainer_screen_texts.h
  tx_trainer/tx_trainer_service.cpp tx_trainer/tx_trainer_service.h
)
list(APPEND TARVEX_PROGRAMMES_QML
  tx_trainer/qml/TXTrainerHeaderBadge.qml
  tx_trainer/qml/TXTrainerPanel.qml
  tx_trainer/qml/TXTrainerResultDialog.qml
  tx_trainer/qml/TXTrainerScreen.qml
  tx_trainer/qml/TXTrainerSighterDialog.qml
  tx_trainer/qml/TXTrainerStageCard.qml
  tx_trainer/qml/TXTrainerStatusBadge.qml
)
list(APPEND TARVEX_PROGRAMMES_APART_SERVICES tx_trainer/tx_trainer_service.cpp)
list(APPEND TARVEX_PROGRAMMES_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
