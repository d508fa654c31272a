#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The size metrics of one window size: screen classes and the paddings, text and icon sizes, radii
// and button sizes every screen takes instead of fixed numbers. A value: cheap to make per layout.
class ResponsiveUtils
{
public:
    explicit ResponsiveUtils(QSizeF size, bool isDesktopPlatform = detectDesktopPlatform());

    QSizeF size() const { return m_size; }
    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }
    bool isLandscape() const { return width() > height(); }
    bool isDesktopPlatform() const { return m_isDesktopPlatform; }
    double shortestSide() const;

    bool isPhone() const;
    bool isTablet() const;
    bool isDesktop() const;
    bool isLargeDesktop() const;
    bool isTV() const;
    double scaleFactor() const;

    double tinyPadding() const;
    double smallPadding() const;
    double mediumPadding() const;
    double largePadding() const;
    double buttonHeight() const;
    double captionSize() const;
    double smallTextSize() const;
    double smallSize() const;
    double bodySize() const;
    double subtitleSize() const;
    double titleSize() const;
    double smallIconSize() const;
    double iconSize() const;
    double cardRadius() const;
    double cardElevation() const;
    double buttonWidth() const;
    // The stroke of the ring around the control that has the keyboard focus.
    double focusRingWidth() const;

    // The window width (height) times `fraction`, clamped to [min, max].
    double responsiveWidth(double fraction, double max, double min) const;
    double responsiveHeight(double fraction, double max, double min) const;

    // The system runs on desktop operating systems only.
    static bool detectDesktopPlatform() { return true; }

    // One getter's numbers: TV factor and range, large-desktop factor and range, then the landscape
    // value, portrait factor and range of every other window.
    struct Rule
    {
        double tvFactor, tvMin, tvMax;
        double largeFactor, largeMin, largeMax;
        double landscape, portraitFactor, min, max;
    };

private:
    double fromHeight(const Rule &rule) const;
    double fromWidth(const Rule &rule) const;
    double apply(const Rule &rule, double dimension) const;

    QSizeF m_size;
    bool m_isDesktopPlatform;
};

// The metrics of the application window, for the views: the root window binds its size here and
// every view reads `Responsive.bodySize` and the rest. The values change in four groups, each with
// one change signal sent only when a new window size moves a value of that group: the size class
// (and its scale factor), the spacings (from the height), the text sizes and the element sizes
// (from the width). C++ reads the same values from `utils()`.
class ResponsiveMetrics : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Responsive)
    QML_SINGLETON

    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowHeightChanged)
    Q_PROPERTY(bool isLandscape READ isLandscape NOTIFY sizeClassChanged)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY sizeClassChanged)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY sizeClassChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY sizeClassChanged)
    Q_PROPERTY(bool isLargeDesktop READ isLargeDesktop NOTIFY sizeClassChanged)
    Q_PROPERTY(bool isTV READ isTV NOTIFY sizeClassChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor NOTIFY sizeClassChanged)
    Q_PROPERTY(double tinyPadding READ tinyPadding NOTIFY spacingsChanged)
    Q_PROPERTY(double smallPadding READ smallPadding NOTIFY spacingsChanged)
    Q_PROPERTY(double mediumPadding READ mediumPadding NOTIFY spacingsChanged)
    Q_PROPERTY(double largePadding READ largePadding NOTIFY spacingsChanged)
    Q_PROPERTY(double buttonHeight READ buttonHeight NOTIFY spacingsChanged)
    Q_PROPERTY(double captionSize READ captionSize NOTIFY textSizesChanged)
    Q_PROPERTY(double smallTextSize READ smallTextSize NOTIFY textSizesChanged)
    Q_PROPERTY(double smallSize READ smallSize NOTIFY textSizesChanged)
    Q_PROPERTY(double bodySize READ bodySize NOTIFY textSizesChanged)
    Q_PROPERTY(double subtitleSize READ subtitleSize NOTIFY textSizesChanged)
    Q_PROPERTY(double titleSize READ titleSize NOTIFY textSizesChanged)
    Q_PROPERTY(double smallIconSize READ smallIconSize NOTIFY elementSizesChanged)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY elementSizesChanged)
    Q_PROPERTY(double cardRadius READ cardRadius NOTIFY elementSizesChanged)
    Q_PROPERTY(double cardElevation READ cardElevation NOTIFY elementSizesChanged)
    Q_PROPERTY(double buttonWidth READ buttonWidth NOTIFY elementSizesChanged)
    Q_PROPERTY(double focusRingWidth READ focusRingWidth NOTIFY elementSizesChanged)

public:
    explicit ResponsiveMetrics(QObject *parent = nullptr);

    double windowWidth() const { return m_utils.width(); }
    double windowHeight() const { return m_utils.height(); }
    void setWindowWidth(double width);
    void setWindowHeight(double height);
    // The metrics of the current window size.
    const ResponsiveUtils &utils() const { return m_utils; }

    Q_INVOKABLE double responsiveWidth(double fraction, double max, double min) const
    {
        return m_utils.responsiveWidth(fraction, max, min);
    }
    Q_INVOKABLE double responsiveHeight(double fraction, double max, double min) const
    {
        return m_utils.responsiveHeight(fraction, max, min);
    }

signals:
    void windowWidthChanged();
    void windowHeightChanged();
    void sizeClassChanged();
    void spacingsChanged();
    void textSizesChanged();
    void elementSizesChanged();

private:
    // The properties' readers (QML's); C++ reads `utils()`.
    bool isLandscape() const { return m_utils.isLandscape(); }
    bool isPhone() const { return m_utils.isPhone(); }
    bool isTablet() const { return m_utils.isTablet(); }
    bool isDesktop() const { return m_utils.isDesktop(); }
    bool isLargeDesktop() const { return m_utils.isLargeDesktop(); }
    bool isTV() const { return m_utils.isTV(); }
    double scaleFactor() const { return m_utils.scaleFactor(); }
    double tinyPadding() const { return m_utils.tinyPadding(); }
    double smallPadding() const { return m_utils.smallPadding(); }
    double mediumPadding() const { return m_utils.mediumPadding(); }
    double largePadding() const { return m_utils.largePadding(); }
    double buttonHeight() const { return m_utils.buttonHeight(); }
    double captionSize() const { return m_utils.captionSize(); }
    double smallTextSize() const { return m_utils.smallTextSize(); }
    double smallSize() const { return m_utils.smallSize(); }
    double bodySize() const { return m_utils.bodySize(); }
    double subtitleSize() const { return m_utils.subtitleSize(); }
    double titleSize() const { return m_utils.titleSize(); }
    double smallIconSize() const { return m_utils.smallIconSize(); }
    double iconSize() const { return m_utils.iconSize(); }
    double cardRadius() const { return m_utils.cardRadius(); }
    double cardElevation() const { return m_utils.cardElevation(); }
    double buttonWidth() const { return m_utils.buttonWidth(); }
    double focusRingWidth() const { return m_utils.focusRingWidth(); }

    // Replaces the metrics and emits the change signal of each group with a value that differs.
    void resize(QSizeF size);

    ResponsiveUtils m_utils;
};
