#pragma once

#include <QLoggingCategory>

// Diagnostic lines of spoken announcements and training aids: "tarvex.announce", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.announce.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcAnnounce)
