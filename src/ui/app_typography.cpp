/*
 * Builds text styles from fixed families and default sizes, weights and colours. The QML wrappers
 * turn an invalid colour or a number that is not positive into an empty optional, the static
 * getters fill the gaps with their defaults, and a helper packs the result into a TextStyle. No
 * state is kept between calls.
 */
#include "ui/app_typography.h"

namespace {

TextStyle style(const char *family, double size, int weight, std::optional<QColor> color)
{
    TextStyle s;
    s.family = QString::fromLatin1(family);
    s.fontSize = size;
    s.fontWeight = weight;
    s.color = std::move(color);
    return s;
}

std::optional<QColor> given(const QColor &c)
{
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

// Zero and negative values count as absent: body(c, 0, 700) reaches getBodyStyle without a size
// and gets 14 pixels at weight 700.
template<typename T>
std::optional<T> givenNumber(T v)
{
    return v > 0 ? std::optional<T>(v) : std::nullopt;
}

} // namespace

QFont TextStyle::font() const
{
    QFont f(family);
    // Qt rejects pixel sizes of zero or less, so a size such as 0.3, which rounds to 0, is raised
    // to 1.
    f.setPixelSize(std::max(1, qRound(fontSize)));
    f.setWeight(static_cast<QFont::Weight>(fontWeight));
    return f;
}

TextStyle AppTypography::getBodyStyle(std::optional<QColor> color, std::optional<double> fontSize,
                                      std::optional<int> fontWeight)
{
    return style("Arial", fontSize.value_or(14), fontWeight.value_or(400), color.value_or(QColor(0x1F, 0x29, 0x37)));
}

TextStyle AppTypography::getTitleStyle(double fontSize, std::optional<QColor> color)
{
    return style("Times New Roman", fontSize, 700, color.value_or(QColor(0x6B, 0x72, 0x80)));
}

TextStyle AppTypography::getLabelStyle(std::optional<QColor> color, std::optional<double> fontSize,
                                       std::optional<int> fontWeight)
{
    return style("Arial", fontSize.value_or(12), fontWeight.value_or(500), color.value_or(QColor(0x6B, 0x72, 0x80)));
}

TextStyle AppTypography::getButtonStyle(std::optional<QColor> color, std::optional<double> fontSize,
                                        std::optional<int> fontWeight)
{
    // No default colour here: the optional passes through, so an absent colour leaves hasColor()
    // false and the caller's own colour can apply.
    return style("Impact", fontSize.value_or(16), fontWeight.value_or(600), std::move(color));
}

TextStyle AppTypography::getScoreStyle(double fontSize)
{
    return style("Verdana", fontSize, 700, QColor(0x37, 0x41, 0x51));
}

TextStyle AppTypographyQml::body(const QColor &color, double fontSize, int fontWeight) const
{
    return AppTypography::getBodyStyle(given(color), givenNumber(fontSize), givenNumber(fontWeight));
}

TextStyle AppTypographyQml::title(double fontSize, const QColor &color) const
{
    // The size is passed on as given, so 0 stays 0 and font() turns it into 1 pixel.
    return AppTypography::getTitleStyle(fontSize, given(color));
}

TextStyle AppTypographyQml::label(const QColor &color, double fontSize, int fontWeight) const
{
    return AppTypography::getLabelStyle(given(color), givenNumber(fontSize), givenNumber(fontWeight));
}

TextStyle AppTypographyQml::button(const QColor &color, double fontSize, int fontWeight) const
{
    return AppTypography::getButtonStyle(given(color), givenNumber(fontSize), givenNumber(fontWeight));
}

TextStyle AppTypographyQml::score(double fontSize) const
{
    return AppTypography::getScoreStyle(fontSize);
}
