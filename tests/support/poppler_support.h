#pragma once

#include <poppler-qt6.h>

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

// Reading a written PDF back the way a viewer does.
inline std::unique_ptr<Poppler::Document> readPdf(const QByteArray &bytes)
{
    return Poppler::Document::loadFromData(bytes);
}

// The text of every page, in reading order, pages joined by a form feed.
inline QString pdfText(Poppler::Document &document)
{
    QStringList pages;
    for (int i = 0; i < document.numPages(); ++i)
        pages << document.page(i)->text(QRectF());
    return pages.join(QLatin1Char('\f'));
}

// A page's size in points.
inline QSizeF pdfPageSize(Poppler::Document &document, int page)
{
    return document.page(page)->pageSizeF();
}
