import QtQuick
import Tarvex.Review
import Tarvex.Shell

// The review of the running match (or of the session a certificate was earned in), over it.
SessionReviewScreen {
    required property MyApp shell
}
