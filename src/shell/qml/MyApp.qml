import QtQuick
import Tarvex.Shell

// The root view. It shows the loading page until the start-up sequence has a first screen.
LoadingPage {
    objectName: "myApp"
}
