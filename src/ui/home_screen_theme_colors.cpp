/*
 * Builds the two palettes by value, each call filling all the struct's fields from packed hex
 * literals that one helper converts. The designated initializers must keep the order in which the
 * header declares the fields, so moving a field there means moving it in both lists here.
 */
#include "ui/home_screen_theme_colors.h"

namespace {

QColor argb(quint32 value)
{
    // Reads the number as 0xAARRGGBB and keeps the alpha. QColor's constructor from a QRgb drops
    // it, which would turn the shadows opaque.
    return QColor::fromRgba(value);
}

} // namespace

HomeScreenThemeColors HomeScreenThemeColors::dark()
{
    // The shadow alone is translucent: 0x3A is 58 of 255, about 23% black, against 0x1A (26, about
    // 10%) in the light palette.
    return {
        .background = argb(0xFF1F1F1F),
        .surface = argb(0xFF2D2D2D),
        .textPrimary = argb(0xFFFFFFFF),
        .textSecondary = argb(0xFFB0B0B0),
        .textTertiary = argb(0xFFE0E0E0),
        .border = argb(0xFF404040),
        .shadow = argb(0x3A000000),
        .targetBackground = argb(0xFF2D2D2D),
        .accent = argb(0xFF4A5568),
        .accentMuted = argb(0xFF718096),
        .surfaceVariant = argb(0xFF333333),
        .cellBackground = argb(0xFF2A2A2A),
        .gridLine = argb(0xFF404040),
        .detailsBackground = argb(0xFF2A2A2A),
        .rowHighlight = argb(0xFF333333),
        .fullscreenTargetBackground = argb(0xFF2A2A2A),
    };
}

HomeScreenThemeColors HomeScreenThemeColors::light()
{
    return {
        .background = argb(0xFFF5F5F5),
        .surface = argb(0xFFFFFFFF),
        .textPrimary = argb(0xFF1F2937),
        // The darker grey: #6B7280 falls under 4.5:1 on the light background.
        .textSecondary = argb(0xFF4B5563),
        .textTertiary = argb(0xFF374151),
        .border = argb(0xFFE5E7EB),
        .shadow = argb(0x1A000000),
        .targetBackground = argb(0xFFFFFFFF),
        .accent = argb(0xFF374151),
        .accentMuted = argb(0xFF6B7280),
        .surfaceVariant = argb(0xFFF8F9FA),
        .cellBackground = argb(0xFFFFFFFF),
        .gridLine = argb(0xFFE5E7EB),
        .detailsBackground = argb(0xFFFFFFFF),
        .rowHighlight = argb(0xFFF8F9FA),
        .fullscreenTargetBackground = argb(0xFFFAFAFA),
    };
}
