# The calibration wizard: the calculator, the wizard's state and one per step, the target picture
# and the views.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  calibration/calibration_calculator.cpp calibration/calibration_calculator.h
  calibration/calibration_link.cpp calibration/calibration_link.h
  calibration/calibration_marking_state.cpp calibration/calibration_marking_state.h
  calibration/calibration_navigation.h
  calibration/calibration_preparation_state.cpp calibration/calibration_preparation_state.h
  calibration/calibration_review_state.cpp calibration/calibration_review_state.h
  calibration/calibration_shooting_state.cpp calibration/calibration_shooting_state.h
  calibration/calibration_shot.cpp calibration/calibration_shot.h
  calibration/calibration_target_item.cpp calibration/calibration_target_item.h
  calibration/calibration_target_painter.cpp calibration/calibration_target_painter.h
  calibration/calibration_wizard_state.cpp calibration/calibration_wizard_state.h
)
list(APPEND TARVEX_MAINTENANCE_QML
  calibration/qml/CalibrationMarkingPanel.qml
  calibration/qml/CalibrationPreparationStep.qml
  calibration/qml/CalibrationReviewPanel.qml
  calibration/qml/CalibrationShootingPanel.qml
  calibration/qml/CalibrationStatusBox.qml
  calibration/qml/CalibrationTargetView.qml
  calibration/qml/CalibrationWizardScreen.qml
)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
