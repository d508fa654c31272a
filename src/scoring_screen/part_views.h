#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class ScreenPart;

// The views the registered parts show on the scoring screen, one list per place, each entry
// { panel: the QML file, state: the part's state, amongTools: the control stands first among the
// tool buttons, atStatusBox: it takes the status box's place }, in the parts' order. The parts are
// fixed for the screen's life, so the lists are made once.
class PartViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The parts' views are made by the scoring screen")
    // The panels in the side column.
    Q_PROPERTY(QVariantList panels MEMBER m_panels CONSTANT)
    // The controls in the toolbar.
    Q_PROPERTY(QVariantList toolbarControls MEMBER m_toolbarControls CONSTANT)
    // The overlays over the whole screen, above the target.
    Q_PROPERTY(QVariantList overlays MEMBER m_overlays CONSTANT)
    // The controls in the app bar, after the logo.
    Q_PROPERTY(QVariantList appBarControls MEMBER m_appBarControls CONSTANT)

public:
    PartViews(const std::vector<std::unique_ptr<ScreenPart>> &parts, QObject *parent = nullptr);

    const QVariantList &panels() const { return m_panels; }
    const QVariantList &toolbarControls() const { return m_toolbarControls; }
    const QVariantList &overlays() const { return m_overlays; }
    const QVariantList &appBarControls() const { return m_appBarControls; }

private:
    QVariantList m_panels;
    QVariantList m_toolbarControls;
    QVariantList m_overlays;
    QVariantList m_appBarControls;
};
