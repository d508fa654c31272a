/*
 * Reads the QML sources as text to list the views and the popups declared in them, and walks a
 * live window's item tree to tell which types are on show. Both source searches map type names to
 * what their files build on and follow that map until a known Qt kind or a dead end is reached.
 * Type names lose their module qualifier in the sources and their engine suffix at run time, so
 * that the static lists and the shown types can be compared by name. No state is kept between
 * calls apart from constant patterns and name lists.
 */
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
#include <utility>

namespace view_catalogue {

namespace {

// The first object declaration of a QML text ("Popup {", "Controls.Dialog {"): its type's name.
QString rootTypeOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The dot has to match line ends for block comments that span lines; a line comment uses [^\n]
    // instead, so that it stops at its own end.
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
        // The first line of code decides: it has to hold both the type and its opening brace,
        // otherwise the file counts as having no known root.
        const QRegularExpressionMatch match = declaration.match(trimmed);
        if (!match.hasMatch())
            return {};
        const QString type = match.captured(1);
        // Drops a qualifier: "Controls.Dialog" gives "Dialog". Without a dot lastIndexOf returns
        // -1, and mid(0) keeps the whole name.
        return type.mid(type.lastIndexOf(u'.') + 1);
    }
    return {};
}

bool isSingleton(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened counts as no singleton; findViews can then still take it as a
    // view by its name.
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(QRegularExpression(QStringLiteral(R"(^\s*pragma\s+Singleton\b)"),
                                                                                                          QRegularExpression::MultilineOption));
}

// The type's own name, without what the QML engine appends to a composite type's class name.
QString qmlTypeName(const QMetaObject *meta)
{
    QString name = QString::fromLatin1(meta->className());
    // "Card_QMLTYPE_12" and "Card_QML_3" both become "Card"; a C++ class name without either mark
    // stays whole.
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
    // A hidden or nearly transparent item ends the walk for its whole subtree. opacity() is the
    // item's own value, so children of a faded parent would otherwise still count as shown.
    if (!item->isVisible() || item->opacity() < 0.05)
        return;
    addChain(types, item->metaObject());
    // A popup is not an item itself and never turns up among childItems(). Its popup item does,
    // and that item's QObject parent is the popup. "opened" leaves out a popup whose enter or exit
    // transition is still running.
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
        // Keyed by bare type name: when two folders hold a file of the same name, the one read
        // last replaces the other.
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
        // Follows the roots from file to file: if A.qml has the root B and B.qml the root Dialog,
        // A's chain is B, Dialog. The contains() check ends a circle, such as a Dialog.qml whose
        // own root is Controls.Dialog.
        while (!type.isEmpty() && !view.rootChain.contains(type)) {
            view.rootChain.append(type);
            type = files.contains(type) ? rootTypeOf(files.value(type)) : QString();
        }
        const QString base = view.rootChain.isEmpty() ? QString() : view.rootChain.constLast();
        // Either test is enough, so a file whose root is a plain Item, or could not be determined,
        // is still a view when its name ends like one.
        if (viewKinds.contains(base) || viewName.match(view.name).hasMatch())
            views.append(view);
    }
    // The hash yields its files in no fixed order; sorting makes the result repeatable.
    std::sort(views.begin(), views.end(), [](const View &a, const View &b) { return a.name < b.name; });
    return views;
}

namespace {

// A QML text with its comments and the insides of its string literals blanked out, each
// character by a space (line ends kept): braces and names there count for nothing, and every
// offset still points where it did in the text.
QString blankedOut(const QString &text)
{
    QString code = text;
    const auto blank = [&](qsizetype i) {
        if (code[i] != u'\n')
            code[i] = u' ';
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            for (; i < text.size() && text[i] != u'\n'; ++i)
                blank(i);
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            const qsizetype last = end < 0 ? text.size() - 1 : end + 1;
            for (; i <= last; ++i)
                blank(i);
            // The loop above stops one past the comment, and the outer loop steps on once more;
            // without this step back a character would be skipped.
            --i;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            // The quotes themselves stay. A backslash is blanked together with the character after
            // it, so an escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == u'\\' && i + 1 < text.size())
                    blank(i++);
                blank(i);
            }
        }
    }
    return code;
}

// The objectName and id an object binds at its own first level; `open` is its opening brace.
std::pair<QString, QString> namesOf(const QString &text, const QString &code, qsizetype open)
{
    // The closing quote is escaped in the pattern because a bracket followed directly by a plain
    // quote would end the raw string there.
    static const QRegularExpression nameLine(QStringLiteral(R"(^\s*objectName\s*:\s*"([^"]*)\")"));
    static const QRegularExpression idLine(QStringLiteral(R"(^\s*id\s*:\s*(\w+))"));
    QString objectName, id;
    int depth = 0;
    qsizetype lineStart = open + 1;
    for (qsizetype i = open; i < code.size(); ++i) {
        const int before = depth;
        depth += code[i] == u'{' ? 1 : code[i] == u'}' ? -1 : 0;
        const bool closed = depth == 0;
        // A semicolon splits only at the object's own level; one inside a nested block is passed
        // over without moving lineStart.
        if (code[i] != u'\n' && !(code[i] == u';' && depth == 1) && !closed)
            continue;
        // A line, or one binding of several on it, at the object's own level (its last one may
        // end with the closing brace: "Popup { id: tip }"). Read from the text: the code has its
        // strings blanked.
        if (before == 1 && depth <= 1) {
            const QString line = text.mid(lineStart, i - lineStart);
            // Only a plain double-quoted name is recognised, and the first one found is kept.
            if (const auto n = nameLine.match(line); n.hasMatch() && objectName.isEmpty())
                objectName = n.captured(1);
            if (const auto d = idLine.match(line); d.hasMatch() && id.isEmpty())
                id = d.captured(1);
        }
        if (closed)
            break;
        lineStart = i + 1;
    }
    return {objectName, id};
}

QString lastPart(const QString &dotted)
{
    return dotted.mid(dotted.lastIndexOf(u'.') + 1);
}

} // namespace

QList<PopupInstance> findPopupInstances(const QString &checkout)
{
    static const QSet<QString> popupKinds = {QStringLiteral("Popup"), QStringLiteral("Dialog"), QStringLiteral("Drawer"), QStringLiteral("Menu")};
    // An object declaration ("Dialog {", "footer: Menu {"), or an inline component's
    // ("component X: Dialog {", which declares no instance).
    static const QRegularExpression declaration(QStringLiteral(R"((?:^|[\s;:])(component\s+(\w+)\s*:\s*)?([A-Z][\w.]*)\s*\{)"));
    // The original text and its blanked copy have equal length, so an offset found in one is valid
    // in the other.
    struct File
    {
        QString path, text, code;
    };
    QList<File> files;
    // Each type's base (a file's root, an inline component's base) and the objectName a file's
    // root gives itself.
    QHash<QString, QString> baseOf, rootName;
    // First pass: every file has to be read before any type is judged, since a popup's type may be
    // defined in a file that comes later.
    QDirIterator it(checkout + QStringLiteral("/src"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        File file{.path = f.fileName(), .text = QString::fromUtf8(f.readAll()), .code = {}};
        file.code = blankedOut(file.text);
        const QString type = QFileInfo(file.path).completeBaseName();
        bool root = true;
        for (auto m = declaration.globalMatch(file.code); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            if (root) {
                baseOf.insert(type, lastPart(match.captured(3)));
                // The pattern ends with the brace, so the last matched character is the object's
                // opening brace, which namesOf needs.
                rootName.insert(type, namesOf(file.text, file.code, match.capturedEnd(0) - 1).first);
                root = false;
            } else if (!match.captured(1).isEmpty()) {
                // Inline components share the map with file types, under their bare name, so
                // isPopup follows both alike.
                baseOf.insert(match.captured(2), lastPart(match.captured(3)));
            }
        }
        files.append(file);
    }
    const auto isPopup = [&](QString type) {
        QSet<QString> seen;
        // Remembering the visited types ends a circle of types that build on each other; an
        // unknown type has an empty base and ends the search too.
        while (!type.isEmpty() && !seen.contains(type)) {
            if (popupKinds.contains(type))
                return true;
            seen.insert(type);
            type = baseOf.value(type);
        }
        return false;
    };
    QList<PopupInstance> found;
    for (const File &file : std::as_const(files)) {
        const QString base = QFileInfo(file.path).completeBaseName();
        bool root = true;
        for (auto m = declaration.globalMatch(file.code); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            const QString type = lastPart(match.captured(3));
            // Reads and clears the flag in one step, before the continue below can skip anything.
            const bool isRoot = std::exchange(root, false);
            if (isRoot || !match.captured(1).isEmpty() || !isPopup(type))
                continue;
            auto [objectName, id] = namesOf(file.text, file.code, match.capturedEnd(0) - 1);
            // An instance without a name of its own carries the one its type's file gives the
            // root. Only that file is asked, not the types it builds on in turn.
            if (objectName.isEmpty())
                objectName = rootName.value(type);
            const int line = int(file.code.left(match.capturedStart(3)).count(u'\n')) + 1;
            // The line number is the last resort, as such a key changes whenever lines are added
            // or removed above the popup.
            found.append({.key = !objectName.isEmpty() ? base + u'/' + objectName
                                 : !id.isEmpty()       ? base + u'#' + id
                                                       : base + u':' + QString::number(line),
                          .type = type,
                          .file = QDir(checkout).relativeFilePath(file.path),
                          .line = line});
        }
    }
    std::sort(found.begin(), found.end(), [](const PopupInstance &a, const PopupInstance &b) { return a.key < b.key; });
    return found;
}

QSet<QString> shownTypes(QQuickWindow *window)
{
    QSet<QString> types;
    // The window's own types are added without asking whether it is visible. `window` must not be
    // null.
    addChain(types, window->metaObject());
    QQuickItem *root = window->contentItem();
    // Climbs to the top of the item tree, so that items placed beside the content item, and not
    // below it, are visited as well.
    while (root->parentItem())
        root = root->parentItem();
    visit(root, types);
    return types;
}

} // namespace view_catalogue
