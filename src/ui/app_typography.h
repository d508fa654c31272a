#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One named text style: a family, a size, a weight and, unless the caller's colour applies, a colour.
struct TextStyle
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString family MEMBER family)
    Q_PROPERTY(double fontSize MEMBER fontSize)
    Q_PROPERTY(int fontWeight MEMBER fontWeight)
    Q_PROPERTY(QColor color READ colorOrTransparent)
    Q_PROPERTY(bool hasColor READ hasColor)
    Q_PROPERTY(QFont font READ font)

public:
    QString family;
    double fontSize = 14;
    int fontWeight = 400;
    std::optional<QColor> color;

    bool hasColor() const { return color.has_value(); }
    QColor colorOrTransparent() const { return color.value_or(QColor(Qt::transparent)); }
    QFont font() const;
};
Q_DECLARE_METATYPE(TextStyle)

// The shared text styles of the scoring screen, its dialogs and the analysis views. Each fixes a
// family and a weight and takes its size from the caller (usually a `ResponsiveUtils` size).
class AppTypography
{
public:
    static TextStyle getBodyStyle(std::optional<QColor> color = std::nullopt, std::optional<double> fontSize = std::nullopt,
                                  std::optional<int> fontWeight = std::nullopt);
    static TextStyle getTitleStyle(double fontSize, std::optional<QColor> color = std::nullopt);
    static TextStyle getLabelStyle(std::optional<QColor> color, std::optional<double> fontSize = std::nullopt,
                                   std::optional<int> fontWeight = std::nullopt);
    static TextStyle getButtonStyle(std::optional<QColor> color, std::optional<double> fontSize = std::nullopt,
                                    std::optional<int> fontWeight = std::nullopt);
    static TextStyle getScoreStyle(double fontSize);
};

// The styles for the views: `Typography.body()`, `Typography.title(Responsive.titleSize)`, ...
// An absent colour or size is passed as undefined (an invalid colour, or 0 for a size).
class AppTypographyQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Typography)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE TextStyle body(const QColor &color = QColor(), double fontSize = 0, int fontWeight = 0) const;
    Q_INVOKABLE TextStyle title(double fontSize, const QColor &color = QColor()) const;
    Q_INVOKABLE TextStyle label(const QColor &color = QColor(), double fontSize = 0, int fontWeight = 0) const;
    Q_INVOKABLE TextStyle button(const QColor &color = QColor(), double fontSize = 0, int fontWeight = 0) const;
    Q_INVOKABLE TextStyle score(double fontSize) const;
};
