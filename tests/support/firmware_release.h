#pragma once

#include <QByteArray>
#include <QString>

// The synthetic firmware release the tests install, made by scripts/make-firmware-image.py (our
// own pseudo-random bytes, no real firmware): a 3,000-byte image of version 1.1.0 (number 110)
// for target models 1 to 3, with its manifest. The application ships no firmware; a test that
// wants an update offered places this release where an operator would put the maker's.
namespace firmware_release {

inline constexpr int kVersion = 110;

// Copies "manifest.json" and the image it names into `folder` (made when missing); the image's
// bytes, or empty when the folder could not be written.
QByteArray place(const QString &folder);

} // namespace firmware_release
