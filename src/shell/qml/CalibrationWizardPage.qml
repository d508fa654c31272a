import QtQuick
import Tarvex.Maintenance
import Tarvex.Shell

// The wizard closes with a notice ("Sensor calibration applied"), shown over the scoring screen.
CalibrationWizardScreen {
    required property MyApp shell
    onClosed: notice => {
        shell.navigator.pop()
        if (notice !== "")
            shell.showNotice(notice)
    }
}
