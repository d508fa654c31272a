#include "platform_quick/quick_dialog_support.h"

#include "platform/log_category.h"

#include <QColor>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <stdexcept>

QWindow *dialogParentWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

namespace {

QObject *createFromComponent(QQmlEngine &engine, QQmlComponent &component)
{
    // A component that does not compile is reported as the engine reports the errors of a view, to
    // whoever watches the engine; create() on it would only print "Component is not ready".
    if (component.isError()) {
        emit engine.warnings(component.errors());
        throw std::runtime_error(component.errorString().trimmed().toStdString());
    }
    QObject *object = component.create();
    if (!object) {
        emit engine.warnings(component.errors());
        throw std::runtime_error(component.errorString().trimmed().toStdString());
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

} // namespace

QObject *createQmlObject(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    return createFromComponent(engine, component);
}

QObject *createQmlObject(QQmlEngine &engine, const QUrl &view)
{
    QQmlComponent component(&engine, view, QQmlComponent::PreferSynchronous);
    return createFromComponent(engine, component);
}

QCoro::Task<bool> runQuickDialog(QObject *dialog, QPointer<QObject> &open, std::function<void()> opened)
{
    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    open = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    if (opened)
        opened();
    const int result = co_await qCoro(&outcome, &DialogOutcome::finished);
    open = nullptr;
    co_return result == 1;
}

QList<QObject *> quickDialogImplementations(QWindow *window, const char *implementation)
{
    QList<QObject *> found;
    for (QObject *child : window->findChildren<QObject *>())
        if (child->inherits(implementation))
            found << child;
    return found;
}

QObject *quickDialogImplementation(QWindow *window, const char *implementation, const QList<QObject *> &before)
{
    const QList<QObject *> now = quickDialogImplementations(window, implementation);
    for (QObject *candidate : now)
        if (!before.contains(candidate))
            return candidate;
    for (QObject *candidate : now)
        if (candidate->property("visible").toBool())
            return candidate;
    return nullptr;
}

QQuickItem *dialogButton(QObject *implementation, const QString &text)
{
    for (QQuickItem *item : implementation->findChildren<QQuickItem *>())
        if (item->inherits("QQuickAbstractButton") && item->isVisible() && item->property("text").toString() == text)
            return item;
    return nullptr;
}

namespace {

bool dialogItemHolds(const QQuickItem *outer, const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item == outer)
            return true;
    return false;
}

bool dialogItemUsable(const QQuickItem *item)
{
    return item && item->isVisible() && item->isEnabled();
}

// The file dialog's list of files.
bool isDialogList(const QQuickItem *item)
{
    return item->objectName() == QLatin1String("fileDialogListView");
}

// Sets a layout property (`Layout.row`, ...) of `item`, when it stands in a layout.
void setLayoutProperty(QQuickItem *item, const char *name, const QVariant &value)
{
    if (QQmlProperty property(item, QString::fromLatin1(name), qmlContext(item)); property.isValid())
        property.write(value);
}

// What `item` draws, in paint order's tree: its child items, theirs, and so on.
void dialogItemDescendants(QQuickItem *item, QList<QQuickItem *> &into)
{
    for (QQuickItem *child : item->childItems()) {
        into << child;
        dialogItemDescendants(child, into);
    }
}

// See keyboardForFileDialog.
class FileDialogKeys : public QObject
{
    Q_OBJECT
public:
    FileDialogKeys(QObject *implementation, QQuickWindow *window)
        : QObject(implementation), m_implementation(implementation), m_window(window)
    {
        // Qt opens its dialog modeless, over whatever popup asked for a file: the keyboard and the
        // pointer would reach that popup beneath it. A dialog keeps them until it closes.
        implementation->setProperty("modal", true);
        // Installed after the window's own keyboard support, so this filter sees a key first.
        window->installEventFilter(this);
        connect(implementation, SIGNAL(visibleChanged()), this, SLOT(endWhenHidden()));
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &FileDialogKeys::markFocus);
        makeRing();
        markFocus();
        inkDialogButtons(implementation);
        readableDetails();
        wholeDetails();
        roomForTheFilter();
    }
    ~FileDialogKeys() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
        delete m_ring;
    }

private slots:
    void endWhenHidden()
    {
        if (m_implementation && m_implementation->property("visible").toBool())
            return;
        // A list that lets go of its files after this (the dialog's own destruction) has no
        // details left to colour.
        for (const QMetaObject::Connection &connection : std::as_const(m_recolouring))
            disconnect(connection);
        deleteLater();
    }

    // The dialog's own controls show the keyboard's focus by a faint tint at most (none on a
    // folder of the path bar, none on a file that is already the current one, a caret and an
    // underline in the file name): the application's focus ring goes round whichever of them
    // holds it.
    void markFocus()
    {
        // Inked again as the focus moves: the dialog gives its buttons' labels the style's accent
        // again as its state changes (the accept button once a file is chosen), which read under
        // AA on the focused button's ground.
        if (m_implementation)
            inkDialogButtons(m_implementation);
        if (!m_ring)
            return;
        QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
        const bool keyboard = focused && inDialog(focused)
                              && (focused->property("visualFocus").toBool() || focused->inherits("QQuickFileDialogDelegate")
                                  || focused->inherits("QQuickTextField"));
        // Owned by the control it marks too, where the ring is looked for as its child.
        m_ring->setParent(keyboard ? static_cast<QObject *>(focused) : this);
        m_ring->setParentItem(keyboard ? focused : nullptr);
        m_ring->setProperty("shown", keyboard);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || !m_implementation || !m_implementation->property("visible").toBool())
            return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return event->type() == QEvent::KeyPress ? tab(key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier)
                                                     : inDialog(m_window->activeFocusItem());
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QQuickItem *focused = m_window->activeFocusItem();
        if (!focused || !focused->inherits("QQuickFileDialogDelegate"))
            return false;
        if (event->type() == QEvent::KeyRelease || key->isAutoRepeat())
            return true;
        const QUrl file = focused->property("file").toUrl();
        if (focused->property("fileIsDir").toBool()) {
            m_implementation->setProperty("currentFolder", file);
        } else {
            m_implementation->setProperty("selectedFile", file);
            QMetaObject::invokeMethod(m_implementation, "accept");
        }
        return true;
    }

private:
    QList<QQuickItem *> parts() const
    {
        QList<QQuickItem *> found;
        for (const char *part : {"header", "contentItem", "footer"})
            if (auto *item = m_implementation->property(part).value<QQuickItem *>())
                found << item;
        return found;
    }

    bool inDialog(const QQuickItem *item) const
    {
        if (!item || !m_implementation)
            return false;
        const QList<QQuickItem *> all = parts();
        return std::any_of(all.begin(), all.end(), [item](const QQuickItem *part) { return dialogItemHolds(part, item); });
    }

    template <typename Accept>
    QList<QQuickItem *> shown(const Accept &accept) const
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> all;
        for (QQuickItem *part : parts()) {
            all << part;
            dialogItemDescendants(part, all);
        }
        for (QQuickItem *item : all)
            if (accept(item) && dialogItemUsable(item))
                found << item;
        return found;
    }

    // The dialog's Tab chain, shortest road first: the file list (its current file), the file
    // name when the dialog asks for one, the accepting button, the other buttons, then what only
    // browses: the name filters, the path bar's up button and its folders. Qt's own chain walks
    // every file of the list and the path bar before it comes to "Open".
    QList<QQuickItem *> chain() const
    {
        QList<QQuickItem *> stops;
        for (QQuickItem *list : shown(isDialogList)) {
            auto *current = list->property("currentItem").value<QQuickItem *>();
            stops << (dialogItemUsable(current) ? current : list);
        }
        stops << shown([](QQuickItem *item) { return item->objectName() == QLatin1String("fileNameTextField"); });
        QList<QQuickItem *> buttons;
        for (QQuickItem *box : shown([](QQuickItem *item) { return item->inherits("QQuickDialogButtonBox"); }))
            buttons << shown([box](QQuickItem *item) { return item->inherits("QQuickAbstractButton") && dialogItemHolds(box, item); });
        // The accepting button first (Qt's own "Open", "Save" or "OK"), then the others as they
        // stand.
        std::stable_sort(buttons.begin(), buttons.end(), [](const QQuickItem *a, const QQuickItem *b) {
            const auto accepting = [](const QQuickItem *button) {
                const QString text = button->property("text").toString();
                return text == QLatin1String("Open") || text == QLatin1String("Save") || text == QLatin1String("OK");
            };
            if (accepting(a) != accepting(b))
                return accepting(a);
            return a->mapToScene({}).x() < b->mapToScene({}).x();
        });
        stops << buttons;
        stops << shown([](QQuickItem *item) { return item->inherits("QQuickComboBox"); });
        for (QQuickItem *bar : shown([](QQuickItem *item) { return item->inherits("QQuickFolderBreadcrumbBar"); })) {
            QList<QQuickItem *> inBar = shown([bar](QQuickItem *item) {
                return item != bar && dialogItemHolds(bar, item) && (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextField"));
            });
            std::stable_sort(inBar.begin(), inBar.end(),
                             [](const QQuickItem *a, const QQuickItem *b) { return a->mapToScene({}).x() < b->mapToScene({}).x(); });
            stops << inBar;
        }
        return stops;
    }

    // Moves the focus along chain(); false (Qt's own Tab goes on) when the focus is not in the dialog.
    bool tab(bool back)
    {
        QQuickItem *focused = m_window->activeFocusItem();
        if (!inDialog(focused))
            return false;
        const QList<QQuickItem *> stops = chain();
        if (stops.isEmpty())
            return false;
        qsizetype at = -1;
        for (qsizetype i = 0; i < stops.size() && at < 0; ++i)
            if (dialogItemHolds(stops[i], focused))
                at = i;
        // A file of the list that is not its current one counts as the list's stop.
        if (at < 0 && focused->inherits("QQuickFileDialogDelegate"))
            at = 0;
        const qsizetype count = stops.size();
        const qsizetype next = at < 0 ? (back ? count - 1 : 0) : (at + (back ? count - 1 : 1)) % count;
        stops[next]->forceActiveFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }

    // The size and date under each file (the date under each folder) are drawn in the style's
    // hint grey, 2:1 on the dialog's dark paper: they take a near white (the application's light
    // grey stands at 4.5:1 on the tint of the focused row), on each file the list makes.
    void readableDetails()
    {
        QQmlEngine *engine = qmlEngine(m_implementation);
        if (!engine)
            return;
        try {
            std::unique_ptr<QObject> tone(
                createQmlObject(*engine, QByteArrayLiteral("import QtQuick\nimport Tarvex.Ui\nQtObject { readonly property color tone: Colors.white90 }\n")));
            m_detailTone = tone->property("tone").value<QColor>();
        } catch (const std::exception &error) {
            qCWarning(lcPlatform) << "File dialog: details keep their grey:" << error.what();
            return;
        }
        for (QQuickItem *list : shown(isDialogList)) {
            if (auto *content = list->property("contentItem").value<QQuickItem *>()) {
                m_recolouring << connect(content, &QQuickItem::childrenChanged, this, [this, content] { recolourDetails(content); });
                recolourDetails(content);
            }
        }
    }

    // The files under the list's content item, read from there alone: the list may be going with
    // the dialog, whose other parts are gone by then.
    void recolourDetails(QQuickItem *content)
    {
        QList<QQuickItem *> items;
        dialogItemDescendants(content, items);
        for (QQuickItem *file : std::as_const(items))
            if (file->inherits("QQuickFileDialogDelegate") && dialogItemUsable(file))
                if (auto *label = file->property("contentItem").value<QQuickItem *>())
                    label->setProperty("fileDetailRowTextColor", m_detailTone);
    }

    // The size stands at the left of a file's second line and its date at the right of a row as
    // wide as the filter box below the list: where the dialog is narrow (a phone's window) that
    // box is narrow and the two print over each other. The row takes the file's own width, on
    // each file the list makes (a folder has no size: its date stands alone).
    void wholeDetails()
    {
        for (QQuickItem *list : shown(isDialogList)) {
            if (auto *content = list->property("contentItem").value<QQuickItem *>()) {
                m_recolouring << connect(content, &QQuickItem::childrenChanged, this, [this, content] { widenDetails(content); });
                widenDetails(content);
            }
        }
    }

    // Read from the list's content item alone, as the colouring is.
    void widenDetails(QQuickItem *content)
    {
        QList<QQuickItem *> items;
        dialogItemDescendants(content, items);
        for (QQuickItem *file : std::as_const(items)) {
            if (!file->inherits("QQuickFileDialogDelegate") || file->metaObject()->indexOfProperty("fileDetailRowWidth") < 0)
                continue;
            if (!file->property("tarvexDetailsFollowWidth").toBool()) {
                file->setProperty("tarvexDetailsFollowWidth", true);
                m_recolouring << connect(file, &QQuickItem::widthChanged, this, [this, content] { widenDetails(content); });
            }
            file->setProperty("fileDetailRowWidth", int(file->width() - file->property("rightPadding").toReal()));
        }
    }

    // The file dialog's foot is a grid of three columns: the file name (its field over two), then
    // the filter's label, its box and the buttons in one row, where a narrow dialog cuts the
    // filter's text. The buttons take a row of their own at the right, below the filter, which
    // then has the two columns.
    void roomForTheFilter()
    {
        auto *foot = m_implementation->property("footer").value<QQuickItem *>();
        if (!foot || !foot->inherits("QQuickGridLayout"))
            return;
        for (QQuickItem *item : foot->childItems()) {
            if (item->inherits("QQuickDialogButtonBox")) {
                setLayoutProperty(item, "Layout.row", 2);
                setLayoutProperty(item, "Layout.column", 0);
                setLayoutProperty(item, "Layout.columnSpan", 3);
                setLayoutProperty(item, "Layout.alignment", int(Qt::AlignRight | Qt::AlignVCenter));
                setLayoutProperty(item, "Layout.bottomMargin", 12);
            } else if (item->inherits("QQuickComboBox")) {
                setLayoutProperty(item, "Layout.columnSpan", 2);
                setLayoutProperty(item, "Layout.rightMargin", 20);
            }
        }
    }

    void makeRing()
    {
        QQmlEngine *engine = qmlEngine(m_implementation);
        if (!engine)
            return;
        try {
            m_ring = qobject_cast<QQuickItem *>(createQmlObject(*engine, QByteArrayLiteral("import Tarvex.Ui\nFocusRing { inside: true }\n")));
        } catch (const std::exception &error) {
            qCWarning(lcPlatform) << "File dialog: no focus ring:" << error.what();
        }
    }

    QPointer<QObject> m_implementation;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_ring;
    QColor m_detailTone;
    QList<QMetaObject::Connection> m_recolouring;
};

} // namespace

void inkDialogButtons(QObject *implementation)
{
    const auto *ground = implementation->property("background").value<QQuickItem *>();
    const QColor fill = ground ? ground->property("color").value<QColor>() : QColor(Qt::white);
    const QColor ink = fill.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(0x1F, 0x29, 0x37);
    const QList<QQuickItem *> items = implementation->findChildren<QQuickItem *>();
    for (const QQuickItem *box : items) {
        if (!box->inherits("QQuickDialogButtonBox"))
            continue;
        for (QQuickItem *button : items)
            if (button->inherits("QQuickAbstractButton") && dialogItemHolds(box, button))
                if (auto *label = button->property("contentItem").value<QQuickItem *>())
                    label->setProperty("color", ink);
    }
}

void keyboardForFileDialog(QWindow *shownIn, QObject *implementation)
{
    auto *window = qobject_cast<QQuickWindow *>(shownIn);
    if (!window || !implementation || implementation->findChild<FileDialogKeys *>())
        return;
    new FileDialogKeys(implementation, window);
}

#include "quick_dialog_support.moc"
