# What the programmes share: the serial queue of their judgements, the stage ladder, the result
# dialog's rows, the stage colours, the random source of their draws, the stage screens' common
# state and the factory of the programmes' screens.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  shared/certificate_photo.cpp shared/certificate_photo.h
  shared/certificate_screen_state.cpp shared/certificate_screen_state.h
  shared/certificate_sharing.cpp shared/certificate_sharing.h
  shared/match_certificate_state.cpp shared/match_certificate_state.h
  shared/serial_queue.cpp shared/serial_queue.h
  shared/stage_colors.h
  shared/stage_ladder.h
  shared/certificate_issuing.h
  shared/ladder_certificates.cpp shared/ladder_certificates.h
  shared/log_category.cpp shared/log_category.h
  shared/attempt_programme.cpp shared/attempt_programme.h
  shared/progress_loading.h
  shared/programme_states.cpp shared/programme_states.h
  shared/stage_screen_state.cpp shared/stage_screen_state.h
  shared/result_rows.h
)
list(APPEND TARVEX_PROGRAMMES_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
list(APPEND TARVEX_PROGRAMMES_QML
  shared/qml/CertificateScreen.qml
  shared/qml/MatchCertificateScreen.qml
  shared/qml/ProgrammeStageFrame.qml
  shared/qml/StageCardFrame.qml
  shared/qml/StageColors.qml
)
set_source_files_properties(shared/qml/StageColors.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
