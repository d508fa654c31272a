/*
 * Carries a palette as one copyable value whose colours C++ reads as fields and QML as properties.
 * The properties are constant and have no change signal, so bindings follow a change of theme only
 * when whatever holds the palette replaces the whole value and announces that.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The sixteen-colour palette of the scoring screen and its companions (series grid, shot details,
// programme dialogs, help screen). Two constant instances: dark and light.
struct HomeScreenThemeColors
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)
    Q_PROPERTY(QColor targetBackground MEMBER targetBackground CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor accentMuted MEMBER accentMuted CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant CONSTANT)
    Q_PROPERTY(QColor cellBackground MEMBER cellBackground CONSTANT)
    Q_PROPERTY(QColor gridLine MEMBER gridLine CONSTANT)
    Q_PROPERTY(QColor detailsBackground MEMBER detailsBackground CONSTANT)
    Q_PROPERTY(QColor rowHighlight MEMBER rowHighlight CONSTANT)
    Q_PROPERTY(QColor fullscreenTargetBackground MEMBER fullscreenTargetBackground CONSTANT)

public:
    // Q_GADGET leaves the access private, so the label above keeps the struct an aggregate that
    // the designated initializers can fill. A field they omit would be an invalid QColor.
    QColor background;
    QColor surface;
    QColor textPrimary;
    QColor textSecondary;
    QColor textTertiary;
    QColor border;
    QColor shadow;
    QColor targetBackground;
    QColor accent;
    QColor accentMuted;
    QColor surfaceVariant;
    QColor cellBackground;
    QColor gridLine;
    QColor detailsBackground;
    QColor rowHighlight;
    QColor fullscreenTargetBackground;

    static HomeScreenThemeColors dark();
    static HomeScreenThemeColors light();

    // Compares field by field, alpha included; a field added later is covered without a change
    // here.
    bool operator==(const HomeScreenThemeColors &) const = default;
};
Q_DECLARE_METATYPE(HomeScreenThemeColors)
