#include "view_catalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>

namespace view_catalogue {

namespace {

// The first object declaration of a QML text ("Popup {", "Controls.Dialog {"): its type's name.
QString rootTypeOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*([A-Z][\w.]*)\s*\{)"));
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("import ")) || trimmed.startsWith(QLatin1String("pragma ")))
            continue;
        if (trimmed.startsWith(QLatin1String("pragma Singleton")))
            return {};
        const QRegularExpressionMatch match = declaration.match(trimmed);
        if (!match.hasMatch())
            return {};
        const QString type = match.captured(1);
        return type.mid(type.lastIndexOf(u'.') + 1);
    }
    return {};
}

bool isSingleton(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(QRegularExpression(QStringLiteral(R"(^\s*pragma\s+Singleton\b)"),
                                                                                                          QRegularExpression::MultilineOption));
}

// The type's own name, without what the QML engine appends to a composite type's class name.
QString qmlTypeName(const QMetaObject *meta)
{
    QString name = QString::fromLatin1(meta->className());
    for (const char *suffix : {"_QMLTYPE_", "_QML_"}) {
        const qsizetype cut = name.indexOf(QLatin1String(suffix));
        if (cut >= 0)
            name.truncate(cut);
    }
    return name;
}

void addChain(QSet<QString> &types, const QMetaObject *meta)
{
    for (; meta; meta = meta->superClass())
        types.insert(qmlTypeName(meta));
}

void visit(QQuickItem *item, QSet<QString> &types)
{
    if (!item->isVisible() || item->opacity() < 0.05)
        return;
    addChain(types, item->metaObject());
    if (item->inherits("QQuickPopupItem")) {
        if (QObject *popup = item->parent(); popup && popup->property("opened").toBool())
            addChain(types, popup->metaObject());
    }
    for (QQuickItem *child : item->childItems())
        visit(child, types);
}

} // namespace

QList<View> findViews(const QString &checkout)
{
    QHash<QString, QString> files; // name -> path
    QDirIterator it(checkout + QStringLiteral("/src"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QFileInfo(path).completeBaseName(), path);
    }
    static const QStringList viewKinds = {QStringLiteral("Page"),   QStringLiteral("Popup"),  QStringLiteral("Dialog"),
                                          QStringLiteral("Drawer"), QStringLiteral("Menu"),   QStringLiteral("Window"),
                                          QStringLiteral("ApplicationWindow")};
    static const QRegularExpression viewName(QStringLiteral("(Screen|Page|Dialog|Popup|Drawer|Sheet|Window|Modal|Menu|Prompt)$"));
    QList<View> views;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (isSingleton(file.value()))
            continue;
        View view{.name = file.key(), .file = QDir(checkout).relativeFilePath(file.value()), .rootChain = {}};
        QString type = rootTypeOf(file.value());
        while (!type.isEmpty() && !view.rootChain.contains(type)) {
            view.rootChain.append(type);
            type = files.contains(type) ? rootTypeOf(files.value(type)) : QString();
        }
        const QString base = view.rootChain.isEmpty() ? QString() : view.rootChain.constLast();
        if (viewKinds.contains(base) || viewName.match(view.name).hasMatch())
            views.append(view);
    }
    std::sort(views.begin(), views.end(), [](const View &a, const View &b) { return a.name < b.name; });
    return views;
}

QSet<QString> shownTypes(QQuickWindow *window)
{
    QSet<QString> types;
    addChain(types, window->metaObject());
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    visit(root, types);
    return types;
}

} // namespace view_catalogue
