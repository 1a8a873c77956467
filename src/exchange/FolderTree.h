#pragma once
// The folders of the file system as one tree, where a drive box and a folder box would be:
// opened at a folder, it shows the path down to it expanded and that folder as the current
// entry. A folder's subfolders are read when it is first expanded. As in a folder list box, a
// click only marks a folder; a double-click or Enter chooses it, and the tree sends
// folderChosen with its path as shown (links are not resolved).

#include <QTreeWidget>

class QKeyEvent;

namespace velm {

class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // Expands the path to `folder` (absolute or relative to the working folder) and makes it
    // the current entry; false, and nothing changed, when it is no folder.
    bool setFolder(const QString& folder);
    // The path of the current entry (empty when there is none).
    QString folder() const;
    // The entry of a folder shown in the tree, expanding the path to it; nullptr when the
    // folder is not there.
    QTreeWidgetItem* itemOf(const QString& folder);
    static QString pathOf(const QTreeWidgetItem* item);

signals:
    void folderChosen(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Reads the subfolders of an entry once.
    void fill(QTreeWidgetItem* item);
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& name);
    QTreeWidgetItem* root_ = nullptr;
};

}  // namespace velm
