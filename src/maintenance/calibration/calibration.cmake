# The calibration wizard: the calculator, the wizard's state, the target picture and the views.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  calibration/calibration_calculator.cpp calibration/calibration_calculator.h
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
