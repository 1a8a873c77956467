/*
 * Shows the file system as a tree that is read one level at a time. Each entry carries its full
 * path and a mark that tells whether its subfolders have been read. Expanding an entry and walking
 * down a path in itemOf both go through fill, which acts on the mark, so no folder is listed
 * twice.
 */
#include "exchange/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>

namespace velm {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
const QString kRoot = QStringLiteral("/");

QString childPath(const QString& parent, const QString& name)
{
    // The root already ends in a slash: "/" and "usr" give "/usr", not "//usr".
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(SingleSelection);
    setUniformRowHeights(true);
    root_ = new QTreeWidgetItem(this, QStringList{kRoot});
    root_->setData(0, kPathRole, kRoot);
    root_->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { fill(item); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { emit folderChosen(pathOf(item)); });
}

QString FolderTree::pathOf(const QTreeWidgetItem* item) { return item ? item->data(0, kPathRole).toString() : QString(); }

QString FolderTree::folder() const { return pathOf(currentItem()); }

QTreeWidgetItem* FolderTree::addFolder(QTreeWidgetItem* parent, const QString& name)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{name});
    item->setData(0, kPathRole, childPath(pathOf(parent), name));
    // Whether there are subfolders is unknown until fill reads them, so the entry can be expanded
    // for now; fill then removes the indicator if it finds none.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void FolderTree::fill(QTreeWidgetItem* item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Marked before reading, so an empty or unreadable folder is not read again either. Folders
    // created later do not appear under this entry.
    item->setData(0, kFilledRole, true);
    const QStringList names = QDir(pathOf(item)).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : names)
        addFolder(item, name);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* FolderTree::itemOf(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return nullptr;
    // Resolves "." and ".." by text alone, so "/home/a/../b" becomes "/home/b" and each remaining
    // part is a real step down from the root.
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    QTreeWidgetItem* item = root_;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Has to come before the search: an entry added by hand to an unread folder would appear a
        // second time once that folder was read.
        fill(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == name)
                next = item->child(i);
        // A hidden folder is not listed, but the path to it is shown.
        item = next ? next : addFolder(item, name);
    }
    return item;
}

bool FolderTree::setFolder(const QString& folder)
{
    QTreeWidgetItem* item = itemOf(folder);
    if (!item)
        return false;
    // Only the parents are expanded; the folder itself stays closed. The expansion reads nothing
    // new, as itemOf has already filled them.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

void FolderTree::keyPressEvent(QKeyEvent* e)
{
    // Enter chooses the marked folder here; it does not reach the dialog's default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        e->accept();
        emit folderChosen(folder());
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

}  // namespace velm
