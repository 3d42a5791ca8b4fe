/*
 * Presents the days view to assistive tools as a list with one child for each day of the span. The
 * factory makes the list's interface when Qt asks for the view's. Children are made on first
 * request, registered with Qt and kept by id until the list's interface is destroyed. A child
 * knows only the view and its index, so after scrolling the same child tells of another day.
 */
#include "app/days_accessible.h"

#include "app/days_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace kvarelon {

namespace {

// One day of the span as a list item. It has no object of its own: it reads the view, and is
// no longer valid once the view is gone or shows fewer days.
class TDayItemAccessible : public QAccessibleInterface {
public:
    TDayItemAccessible(TDaysView& view, int index) : view_(&view), index_(index) {}

    // The count is read anew on each call: item 29 of a 30-day span turns invalid when the span
    // shrinks to 20 days, and valid again when it grows back.
    bool isValid() const override { return view_ && index_ < view_->DayCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? view_->DayItem(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // DayRect is in the view's coordinates and the interface must answer in screen
        // coordinates, so the corner is mapped; the size stays.
        const QRect local = view_->DayRect(index_);
        return {view_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool chosen = index_ == view_->ChosenIndex();
        state.focusable = true;
        state.selectable = true;
        state.selected = chosen;
        // The chosen day stays selected when the focus is elsewhere, but is focused only while the
        // view itself is.
        state.focused = chosen && view_->hasFocus();
        state.active = chosen;
        state.invisible = !view_->isVisible();
        return state;
    }

private:
    QPointer<TDaysView> view_;
    int index_;
};

// The view as a list of its days; the chosen day is the child that has the focus while the
// view has it.
class TDaysViewAccessible : public QAccessibleWidget {
public:
    explicit TDaysViewAccessible(TDaysView* view) : QAccessibleWidget(view, QAccessible::List) {}

    ~TDaysViewAccessible() override {
        for (const QAccessible::Id id : items_) {
            // Zero marks an item never registered, so there is nothing to delete for it.
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return View()->DayCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Grows only as far as asked: a first request for child 5 makes six entries, five of them
        // still 0. The reference below is taken after this, as resizing may move the entries.
        if (static_cast<std::size_t>(index) >= items_.size())
            items_.resize(static_cast<std::size_t>(index) + 1, 0);
        QAccessible::Id& id = items_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new TDayItemAccessible(*View(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // Looks only among items already made and creates none. An item left over from a
            // longer span is found but answers -1.
            if (items_[i] != 0 && QAccessible::accessibleInterface(items_[i]) == child)
                return static_cast<int>(i) < childCount() ? static_cast<int>(i) : -1;
        }
        return -1;
    }

    QAccessibleInterface* focusChild() const override {
        // Without a person there is no day to point to, even when the view has the focus.
        return View()->hasFocus() && View()->HasPerson() ? child(View()->ChosenIndex()) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = View()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (View()->DayRect(i).contains(local))
                return child(i);
        }
        return nullptr;
    }

private:
    // The cast holds because the factory makes this interface only for the view's own class name.
    TDaysView* View() const { return static_cast<TDaysView*>(widget()); }

    mutable std::vector<QAccessible::Id> items_; // 0 for an item not asked for yet
};

QAccessibleInterface* DaysViewFactory(const QString& key, QObject* object) {
    // Qt also asks with the names of base classes, so the key is compared exactly; otherwise this
    // interface would be offered for other widgets too.
    if (key == QLatin1String(TDaysView::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new TDaysViewAccessible(static_cast<TDaysView*>(object));
    return nullptr;
}

} // namespace

void InstallDaysViewAccessibility() {
    // A local static is initialised once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(DaysViewFactory);
        return true;
    }();
    (void)installed;
}

} // namespace kvarelon
